// Template unparser: writes program-database statements, expressions and
// types as source text by interpreting one template per variant code.
//
// Calling protocol: Init_Unparser() once (and again whenever the project's
// language may have changed), then per text Reset_Unparser2(n) and one call
// of Tool_Unparse_Bif, Tool_Unparse2_LLnode or Tool_Unparse_Type. The text
// lies in the unparser's own buffer: copy it before the next reset, never
// free it. Nested calls append; the writers never reset.
//
// The buffer, the flags and the indentation are the running
// UnparseEngineState's; the loaded template set is program-wide. Nothing
// here may be re-entered.
#ifndef TAVO_PDB_UNPARSE_UNPARSE_H
#define TAVO_PDB_UNPARSE_UNPARSE_H

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "pdb/db/db.h"
#include "pdb/unparse/UnparseEngineState.h"

// ---------------------------------------------------------------------------
// Template table and loaded set

struct unparse_template_entry {
    char* text; // heap copy of the template, NULL when the set has none
    void* handler; // always NULL, never read
};

// One row of a built-in template set.
struct unparse_template_row {
    int variant;
    const char* text;
};

extern struct unparse_template_entry TemplateTable[VARIANT_TABLE_SIZE];
extern int LoadedTemplateSet; // 0 none, 1 C, 2 Fortran

// The built-in sets.
extern const struct unparse_template_row CTemplateSet[];
extern const int CTemplateSetSize;
extern const struct unparse_template_row* FortranTemplateSet;
extern int FortranTemplateSetSize;

// ---------------------------------------------------------------------------
// Output buffer. It starts at UNPARSE_BUFFER_INITIAL bytes and grows when a
// text needs more, so a long text is never cut; UnparseBuffer and
// UnparseBufferStart may move when it grows.

enum { UNPARSE_BUFFER_INITIAL = 750000 };

// The run's UnparseEngineState holds it: UnparseBuffer, UnparseBufferStart
// and UnparseBufferLength.

// ---------------------------------------------------------------------------
// Flag store. Each flag in use holds a stack of values, one per level: the
// last one is the value at its current level, so the level is the stack's
// size less one. The stacks grow with the nesting of the text (a deep
// expression pushes PAREN once per operator), so no depth is refused.

// UNPARSE_MAX_FLAGS flags at most (UnparseEngineState: FlagCount, FlagNames,
// FlagValues).

// ---------------------------------------------------------------------------
// Indentation, labels and mode switches live for the whole run
// (UnparseEngineState: TabLevel, HasLabel, CommentOut, INWRITE, RECPORT,
// INPARAM, INIMPLI, INCLASS).

// One operand of a %IF condition.
struct CondOperand {
    int kind; // 0 none or invalid, 1 text, 2 integer
    const char* text; // kind 1
    intptr_t value; // kind 2 (pointers compare as integers)
};

// ---------------------------------------------------------------------------
// Engine

void Init_Unparser(void);
void Reset_Unparser2(int n);
void Reset_Unparser(void);

char* Tool_Unparse_Bif(bfnd* s);
char* Tool_Unparse2_LLnode(llnd* e);
char* Tool_Unparse_Type(data_type* t, int flag);
char* Tool_Unparse_Symbol(symb* s);

int BufPutChar(int c);
int BufPutString(const char* s, int n);
int BufPutInt(int v);

char* create_unp_str(const char* s);
char* alloc_str(int n);

int Treat_Flag(const char* t, int* pos, int delta);
int PushPop_Flag(const char* t, int* pos, int delta);
int Get_Flag_val(const char* t, int* pos);

int Eval_Bif_Condition(const char* c, bfnd* s);
int Eval_LLND_Condition(const char* c, llnd* e);
int Eval_Type_Condition(const char* c, data_type* t);
void Get_Bif_Operand(const char* c, int* pos, bfnd* s, struct CondOperand* out);
void Get_LL_Operand(const char* c, int* pos, llnd* e, struct CondOperand* out);
void Get_Type_Operand(const char* c, int* pos, data_type* t, struct CondOperand* out);
int GetComp(const char* c, int* pos);
int SkipToEndif(const char* c);

// ---------------------------------------------------------------------------
// Type helpers of the command words

void DealWith_Rid(data_type* t, int inClass);
data_type* Find_Type_For_Bif(bfnd* s);
int Find_Protection_For_Bif(bfnd* s);
int is_overloaded_type(bfnd* s);
data_type* Find_BaseType(data_type* t);
data_type* Find_BaseType2(data_type* t);

// Fixed tables of the command words (NULL or 0 outside their ranges).
extern const char* const DeclSpecKeywords[28];
const char* unparse_c_type_name(int variant); // CTypeNames, 551..588
const char* unparse_fortran_type_name(int variant); // FortranTypeNames, 551..584
int unparse_fortran_precedence(int variant); // FortranPrecedence, 328..348; -1 outside

// ---------------------------------------------------------------------------
// Print functions: each initialises the unparser, then writes the text to
// the stream (statements; Fortran statements through the line filter) or to
// standard output, or returns it in the unparser's buffer.

void UnparseProgram(FILE* out); // the current file from its first statement
void UnparseBif(bfnd* s);
void UnparseLLND(llnd* e);
char* UnparseLLNDBuffer(llnd* e);
char* UnparseTypeBuffer(data_type* t, int flag);

#endif
