// Shared between the engine and the command words of the template unparser.
#ifndef TAVO_PDB_UNPARSE_UNPARSE_INTERNAL_H
#define TAVO_PDB_UNPARSE_UNPARSE_INTERNAL_H

#include "pdb/lowlevel/c_syntax.h"
#include "pdb/unparse/unparse.h"

// The template of a variant, NULL for a code outside the table or without a
// template in the loaded set.
const char* unparse_template_for(int variant);

// Nonzero when the current project is written with the Fortran set.
int unparse_fortran_project(void);

// Writes the indentation of TabLevel.
void unparse_put_tab(void);

// Reads a flag name whose "(" is at *pos; leaves *pos behind the ")".
// Returns the flag's index, or -1 when the name is not in use.
int unparse_flag_index(const char* t, int* pos, char* name_out);

typedef void (*unparse_operand_reader)(const char* c, int* pos, void* node, struct CondOperand* out);

// The condition evaluator shared by the three writers; which = 1 type,
// 2 expression, 3 statement (it numbers the warnings and picks the
// expression writer's treatment of a missing ")").
int unparse_eval_condition(const char* c, void* node, unparse_operand_reader read, int which);

// Reads a %STRCST operand; *pos is behind the word.
void unparse_read_strcst(const char* c, int* pos, struct CondOperand* out);

// Inserts a blank at offset start of the current text when the text written
// from there would otherwise run into the character before it and read as a
// different token ("a - -b", "a / *p", "a & &x").
void unparse_separate_tokens(int start);

// Prefix match of a command word at t; returns its length or 0.
int unparse_word_at(const char* t, const char* word);

#endif
