/*
 * Judges whether a name is a plausible misspelling of a word: a limit drawn from the word's
 * length, a cheap length test, then a table of edits.
 */
#include "lib/NameDistance.h"

#include <ctype.h>

#include <algorithm>
#include <vector>

size_t nameEdits(const std::string& a, const std::string& b, bool folded) {
    auto same = [folded](char x, char y) {
        return folded ? tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y))
                      : x == y;
    };
    // d[i][j] is the cost of turning the first i characters of a into the first j of b; column 0
    // is pure deletes, row 0 pure inserts.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++)
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Swapped neighbours cost one edit: for "form" and "from", d[3][3] becomes d[1][1] + 1
            // = 1 instead of 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

size_t nameSlipsAllowed(const std::string& word) {
    // Four letters allow 1, eight allow 2, nine allow 3; a single letter is cut to 0 below.
    size_t allowed = word.size() <= 4 ? 1 : word.size() <= 8 ? 2 : 3;
    if (allowed >= word.size()) allowed = word.size() - 1;
    return allowed;
}

bool nameWithinSlips(const std::string& word, const std::string& name) {
    size_t allowed = nameSlipsAllowed(word);
    // A length far off cannot be close: most names go here.
    size_t gap = name.size() > word.size() ? name.size() - word.size() : word.size() - name.size();
    return gap <= allowed && nameEdits(word, name, true) <= allowed;
}
