#ifndef TAVO_LIB_NAMEDISTANCE_H
#define TAVO_LIB_NAMEDISTANCE_H

#include <stddef.h>

#include <string>

// How far apart two names are for a misspelling: the edits of the optimal
// string alignment (insert, delete, replace, a swap of two neighbours);
// with `folded`, letters that differ only in case are the same.
size_t nameEdits(const std::string& a, const std::string& b, bool folded);

// How many case-folded edits a name may be off and still be taken for a
// slip of `word`: one in a short word, up to three in a long one, and never
// as many as the word has letters.
size_t nameSlipsAllowed(const std::string& word);

// Whether `name` is within that many case-folded edits of `word`.
bool nameWithinSlips(const std::string& word, const std::string& name);

#endif
