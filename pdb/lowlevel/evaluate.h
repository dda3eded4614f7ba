// Integer evaluation of expression trees whose leaves are integer constants
// and variables with preset values, structural matching of expressions, and
// the decomposition of integer expressions into linear forms.
#ifndef TAVO_PDB_LOWLEVEL_EVALUATE_H
#define TAVO_PDB_LOWLEVEL_EVALUATE_H

#include "pdb/db/db.h"

// Result of evaluateExpression: a heap record the caller frees with free().
struct eval_value {
    int state; // 0 known, -1 not evaluable
    int value; // when state is 0
};

// Never NULL. Arithmetic is 32-bit and wraps; division or remainder by zero
// and a negative power of zero are not evaluable; the exponent operator is
// an integer power (a negative exponent truncates 1 / a^n toward zero).
struct eval_value* evaluateExpression(llnd* e);

// Preset values of variables: one global table, grown 100 entries at a time.
void addElementEvaluate(symb* s, int value); // appends; lookups find the first
int getElementEvaluate(symb* s); // index, or -1
void resetPresetEvaluate(void);
void allocateValueEvaluate(void);

// 1 when a and b have the same structure or equal constant values.
int patternMatchExpression(llnd* a, llnd* b);

// Linear forms: accumulate coef[i] for syms[i] (i < n) and *constant so that
// e equals sum coef[i] * syms[i] + *constant. The strict form answers 1 only
// when e is linear in syms; the lenient form ignores variables outside syms
// and the failures below additions and subtractions.
int buildLinearRep(llnd* e, int* coef, symb** syms, int n, int* constant);
int makeLinearExpr(llnd* e, int* coef, symb** syms, int n, int* constant);
int buildLinearRepSign(llnd* e, int* coef, symb** syms, int n, int* constant, int sign, int factor);
int makeLinearExpr_Sign(llnd* e, int* coef, symb** syms, int n, int* constant, int sign, int factor);

#endif
