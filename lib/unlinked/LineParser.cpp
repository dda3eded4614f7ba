#include "lib/unlinked/LineParser.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/Tokenizer.h"
#include "lib/unlinked/Values.h"

namespace {

int countLetters(const char* f) {
    int n = 0;
    for (; *f; f++)
        if (isalpha(static_cast<unsigned char>(*f))) n++;
    return n;
}

// Field letters from p up to the closing '>' of its group.
int groupLetters(const char* p) {
    int n = 0;
    for (; *p && *p != '>'; p++)
        if (isalpha(static_cast<unsigned char>(*p))) n++;
    return n;
}

bool startsWithDigit(const char* t) { return isdigit(static_cast<unsigned char>(t[0])) != 0; }

// atoi's value where it has one; atoi itself is undefined for a number
// beyond int, which a line may well hold, so such a number is held at
// INT_MAX.
int toInt(const char* t) {
    errno = 0;
    long v = strtol(t, nullptr, 10);
    if (errno == ERANGE || v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

} // namespace

Parser::Parser(const char* fmt, char comment)
    : format(fmt), fields(countLetters(fmt ? fmt : ""), 0, 0), fieldCount(countLetters(fmt ? fmt : "")),
      commentChar(comment) {
    bool inGroup = false;
    int k = 0;
    for (const char* p = format; *p; p++) {
        if (*p == '<')
            inGroup = true;
        else if (*p == '>')
            inGroup = false;
        else if (isalpha(static_cast<unsigned char>(*p))) {
            if (inGroup) fields.addAt(new Array(10, 10, LIST_OWNS_ELEMENTS), k);
            k++;
        }
    }
}

void Parser::clear() {
    for (int i = 0; i < fieldCount; i++) {
        Object* o = fields.at(i);
        if (!o) continue;
        if (o->isA() == ISA_ARRAY)
            static_cast<Array*>(o)->flush(1);
        else
            delete fields.detach(i);
    }
}

int Parser::parse(const char* line, int optional) {
    // The line is cut at the comment character in a copy of our own, so a
    // caller's literal or read-only buffer stays as it is.
    std::string text(line ? line : "");
    if (commentChar) {
        size_t cut = text.find(commentChar);
        if (cut != std::string::npos) text.resize(cut);
    }
    clear();

    Tokenizer tokens(text.c_str(), " \t,()", 0);
    const char* p = format;
    const char* pRepeatStart = nullptr;
    int k = 0;
    int g = 0;
    while (const char* tok = tokens++) {
        bool isClose = strcmp(tok, ">") == 0;
        if (*p == '>' && !isClose) {
            // Another repetition of the open group.
            assert(pRepeatStart);
            p = pRepeatStart;
            k = g;
        } else if (isClose && k == g && pRepeatStart) {
            // A group closed without a value in this repetition. Only an
            // open group can be closed: a stray ">" in the line is matched
            // against the format like any other token.
            p = strchr(p, '>');
            if (!p) return 1;
        }
        char c = *p;
        if (!c) return 1; // a token left over
        p++;
        Object* value = nullptr;
        switch (c) {
            case '<':
                if (strcmp(tok, "<") != 0) return 1;
                assert(!pRepeatStart);
                pRepeatStart = p;
                g = k;
                continue;
            case '>': {
                if (!isClose) return 1;
                assert(pRepeatStart);
                // Letters, not format characters: k moves only for letters, so a
                // group with punctuation inside would otherwise never close.
                int n = groupLetters(pRepeatStart);
                if (k != g && k != g + n) return 1;
                k = g + n;
                pRepeatStart = nullptr;
                continue;
            }
            case 'i':
                if (!startsWithDigit(tok)) return 1;
                value = new Integer(toInt(tok));
                break;
            case 'd':
                if (!startsWithDigit(tok)) return 1;
                value = new Double(atof(tok));
                break;
            case 's':
                value = new OXRString(tok);
                break;
            default:
                if (isalnum(static_cast<unsigned char>(c))) return 1; // a field letter that nothing matches
                if (tok[0] != c) return 1;
                continue;
        }
        if (pRepeatStart) {
            Object* slot = fields.at(k);
            assert(slot && slot->isA() == ISA_ARRAY);
            static_cast<Array*>(slot)->add(value);
        } else {
            fields.addAt(value, k);
        }
        k++;
    }
    return k + optional < fieldCount ? 1 : 0;
}

Object* Parser::get(int i) const { return fields.at(i); }

int Parser::getRepeatSize(int i) const {
    Object* o = fields.at(i);
    if (!o || o->isA() != ISA_ARRAY) return 0;
    return static_cast<Array*>(o)->getCount();
}
