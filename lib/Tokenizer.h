#ifndef TAVO_LIB_TOKENIZER_H
#define TAVO_LIB_TOKENIZER_H

#include <string>

#include "lib/OXRString.h"

// Splits a private copy of a text into tokens at any of the delimiter
// characters; runs of delimiters separate tokens and leading or trailing ones
// give no empty tokens. A double-quoted string stays in one token whatever
// delimiters and escaped quotes it holds. With strip set, a token starting
// with a quote loses it and its closing quote, and \" becomes ".
// Tokens stay valid while the tokenizer lives. Each tokenizer keeps its own
// position, so several may be used at once.
class Tokenizer {
public:
    Tokenizer(const char* text, const char* delimiters, int strip);
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // The current token (NULL at the end), then moves to the next one.
    const char* operator++(int);

    // Number of live tokenizers.
    static int instance;

private:
    void advance();
    bool isDelimiter(char c) const;

    std::string work; // cut into tokens in place
    std::string pristine; // never cut: restores delimiters inside quotes
    char* current;
    OXRString delimiters;
    int strip;
    size_t position; // where the search for the next token starts
    bool hasText;
};

#endif
