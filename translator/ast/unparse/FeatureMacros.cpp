/*
 * Collects the #define and #undef lines of reserved names up to the first system include, one
 * entry per name, and gives back the text to write around the generated header's include. The
 * directives must all have been passed in before before() and after() are asked.
 */
#include "translator/ast/unparse/FeatureMacros.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns at most text.size(), so the compare calls in directive() stay within their valid start
// range even on a bare "#".
size_t skipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && blank(text[i])) i++;
    return i;
}

// What follows the name, each run of blanks made one blank and none at the
// end: "X(a)" and "X (a)" stay apart, one a function-like macro.
std::string collapse(const std::string& text, size_t from) {
    std::string out;
    for (size_t i = from; i < text.size(); i++) {
        if (!blank(text[i]))
            out += text[i];
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

bool FeatureMacros::reserved(const std::string& name) {
    return name.size() > 1 && name[0] == '_' && ((name[1] >= 'A' && name[1] <= 'Z') || name[1] == '_');
}

void FeatureMacros::directive(const std::string& line) {
    if (closed) return;
    size_t i = skipBlanks(line, 0);
    if (i == line.size() || line[i] != '#') return;
    i = skipBlanks(line, i + 1);
    bool define = line.compare(i, 6, "define") == 0;
    if (!define && line.compare(i, 5, "undef") != 0) return;
    i += define ? 6 : 5;
    // Rejects a longer word that merely starts with the keyword, such as "#defined".
    if (i < line.size() && identChar(line[i])) return;
    i = skipBlanks(line, i);
    size_t end = i;
    while (end < line.size() && identChar(line[end])) end++;
    std::string name = line.substr(i, end - i);
    if (!reserved(name)) return;
    Name n;
    for (auto it = names.begin(); it != names.end(); ++it)
        if (it->name == name) {
            // The entry is taken out and appended again below, which keeps the names in the order
            // of their last lines; the copy carries firstDefines and firstBody over unchanged.
            n = *it;
            names.erase(it);
            break;
        }
    std::string body = define ? collapse(line, end) : std::string();
    if (n.name.empty()) {
        n.name = name;
        n.firstDefines = define;
        n.firstBody = body;
    }
    n.line = line;
    n.defined = define;
    n.body = body;
    names.push_back(n);
}

std::string FeatureMacros::before() const {
    std::string text;
    for (const Name& n : names) text += n.line + "\n";
    return text;
}

std::string FeatureMacros::after() const {
    std::string text;
    // With "#define _X 1" first and "#define _X 2" last, before() writes the 2 and the unit's own
    // first line would clash with it, so _X is undefined. A first line that is an #undef clears
    // the name by itself, and a last one leaves nothing defined.
    for (const Name& n : names)
        if (n.firstDefines && n.defined && n.body != n.firstBody) text += "#undef " + n.name + "\n";
    return text;
}
