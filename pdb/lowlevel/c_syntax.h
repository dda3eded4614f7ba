// What both C writers of the database (the C writer and the template
// unparser) need to know about C's syntax: how tightly each operator binds
// and which characters must not be written next to each other.
#ifndef TAVO_PDB_LOWLEVEL_C_SYNTAX_H
#define TAVO_PDB_LOWLEVEL_C_SYNTAX_H

#include "pdb/db/db.h"

// Binding level of an expression's operator in C, 1 the tightest (postfix
// member access) to 15 (the comma list); 0 for NULL and for primaries,
// which never need parentheses. A SUBTRACT_OP_402 without operand2 is a
// negation, and a negative signed integer literal reads as one.
int c_operator_level(const llnd* e);

// True when the character next, written right after prev, would run into
// one token with it that C reads differently ("a- -b", "a/ *p", "a& &b"),
// so a blank must come between them.
bool c_tokens_join(int prev, int next);

#endif
