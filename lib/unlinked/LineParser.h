#ifndef TAVO_LIB_UNLINKED_LINEPARSER_H
#define TAVO_LIB_UNLINKED_LINEPARSER_H

#include "lib/Array.h"
#include "lib/OXRString.h"

// Reads one line against a small field format and keeps the values found.
//
// Format characters: 'i' a token starting with a digit (kept as an Integer),
// 'd' the same kept as a Double, 's' any token (an OXRString), '<' and '>'
// open and close a repeat group (the tokens "<" and ">"), any other
// character a token that starts with it and is neither a letter nor a digit.
// Every letter is a field with a slot; a letter inside a group collects one
// value per repetition in a nested array. Groups follow one another, never
// nest. Tokens are separated by blanks, tabs, ',', '(' and ')'.
class Parser {
public:
    // commentChar 0: no comment character.
    Parser(const char* format, char commentChar);
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // 0 when the line matches with at most `optional` trailing fields
    // missing, else 1. The line itself is never changed. The values of the
    // previous call are dropped first; after a mismatch those stored before
    // it stay until the next call.
    int parse(const char* line, int optional);

    // Value of field i, the nested array of a repeat field, or NULL.
    Object* get(int i) const;
    // Number of values collected by repeat field i (0 for other fields).
    int getRepeatSize(int i) const;

    int getFieldCount() const { return fieldCount; }

private:
    void clear();

    OXRString format;
    Array fields;
    int fieldCount;
    char commentChar;
};

#endif
