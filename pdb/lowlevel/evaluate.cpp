// Expression evaluation with preset variable values, structural matching
// and linear forms.
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/evaluate.h"
#include "pdb/lowlevel/LowlevelState.h"
#include "pdb/lowlevel/lowlevel_shared.h"

using namespace pdb_lowlevel;

namespace {

// Number of slots the preset tables gain each time they are enlarged.
enum { PRESET_INCREMENT = 100 };

void* must_calloc(size_t n, size_t size) {
    // A request for zero items is raised to one, because calloc may answer NULL for it and that
    // would be taken for lack of memory.
    void* p = calloc(n == 0 ? 1 : n, size);
    if (p == NULL) no_memory();
    return p;
}

// 32-bit arithmetic that wraps instead of overflowing.
int wrap_add(int a, int b) { return (int)(uint32_t)((uint32_t)a + (uint32_t)b); }
// Unsigned subtraction wraps by definition, whereas signed overflow is undefined in C++.
int wrap_sub(int a, int b) { return (int)(uint32_t)((uint32_t)a - (uint32_t)b); }
int wrap_mul(int a, int b) { return (int)(uint32_t)((uint32_t)a * (uint32_t)b); }
// The smallest int has no positive counterpart and comes out unchanged.
int wrap_neg(int a) { return (int)(uint32_t)(0u - (uint32_t)a); }

// Integer power with the truncating meaning of a negative exponent:
// 1 / a^n is 0 unless a is 1 or -1. Answers 0 when not evaluable.
int int_power(int a, int b, int* result) {
    if (b < 0) {
        // For example, 2^-1 gives 0 and (-1)^-3 gives -1, while 0^-1 has no value.
        if (a == 0) return 0;
        if (a == 1)
            *result = 1;
        else if (a == -1)
            *result = (b % 2 == 0) ? 1 : -1;
        else
            *result = 0;
        return 1;
    }
    // Squares the base and multiplies it in for the bits set in b. For 3^5, r becomes 3, the base
    // goes through 9 to 81, and r ends as 243. A zero exponent gives 1.
    int r = 1, base = a;
    while (b > 0) {
        if (b & 1) r = wrap_mul(r, base);
        base = wrap_mul(base, base);
        b >>= 1;
    }
    *result = r;
    return 1;
}

// Combines two known operand values; answers 0 when the operation has no
// value (division or remainder by zero, a negative power of zero).
int combine(int variant, int a, int b, int* result) {
    switch (variant) {
        case ADD_OP:
            *result = wrap_add(a, b);
            return 1;
        case SUBTRACT_OP:
            *result = wrap_sub(a, b);
            return 1;
        case MULTIPLY_OP:
            *result = wrap_mul(a, b);
            return 1;
        case DIVIDE_OP:
            // The smallest int divided by -1 does not fit an int and would be undefined, so it is
            // answered without dividing.
            if (b == 0) return 0;
            *result = (a == INT_MIN && b == -1) ? INT_MIN : a / b;
            return 1;
        case MODULO_OP:
            // A divisor of -1 leaves no remainder; computing it for the smallest int would be
            // undefined. Otherwise the sign follows the dividend: -7 and 3 give -1.
            if (b == 0) return 0;
            *result = b == -1 ? 0 : a % b;
            return 1;
        case EXPONENT_OP:
            return int_power(a, b, result);
        default:
            return 0;
    }
}

// Value of e when it evaluates; frees the evaluation record.
int known_value(llnd* e, int* value) {
    // State 0 means that the value is known. Otherwise the caller's variable is left untouched.
    struct eval_value* v = evaluateExpression(e);
    int known = v->state == 0;
    if (known) *value = v->value;
    free(v);
    return known;
}

int symbol_index(symb* s, symb** syms, int n) {
    // Without a symbol table no variable is found, which the callers treat like an unlisted
    // variable.
    if (syms == NULL) return -1;
    for (int i = 0; i < n; i++)
        if (syms[i] == s) return i;
    return -1;
}

// The strict and lenient decompositions share their steps.
int linear(llnd* e, int* coef, symb** syms, int n, int* constant, int sign, int factor, int lenient) {
    // Adds the terms of e to coef and constant. With i and j listed and not preset, 2*(i+3) - j
    // adds 2 for i, -1 for j and 6 to the constant. The loop descends through products by changing
    // e and factor.
    for (;;) {
        // An absent operand adds nothing and counts as success.
        if (e == NULL) return 1;
        switch (e->variant) {
            case INT_VAL:
                *constant = wrap_add(*constant, wrap_mul(wrap_mul(factor, sign), e->value.ival));
                return 1;
            case VAR_REF: {
                int i = symbol_index(e->value.symbol, syms, n);
                // An unlisted variable makes the strict form fail, while the lenient form leaves
                // the term out and goes on.
                if (i < 0) return lenient;
                coef[i] = wrap_add(coef[i], wrap_mul(sign, factor));
                return 1;
            }
            case ADD_OP:
            case SUBTRACT_OP: {
                // Subtraction turns the sign of its second operand, so in a - (b - c) the term c
                // is added again.
                int second_sign = e->variant == ADD_OP ? sign : wrap_neg(sign);
                // The lenient form ignores failures in either half, so the terms it does
                // understand are still collected.
                if (lenient) {
                    linear(e->operand1, coef, syms, n, constant, sign, factor, 1);
                    linear(e->operand2, coef, syms, n, constant, second_sign, factor, 1);
                    return 1;
                }
                // On failure the terms added so far remain in coef and constant, so the caller
                // must not use them after a 0.
                if (!linear(e->operand1, coef, syms, n, constant, sign, factor, 0)) return 0;
                return linear(e->operand2, coef, syms, n, constant, second_sign, factor, 0);
            }
            case MULTIPLY_OP: {
                int a = 0, b = 0;
                // Preset variables count as constants here, since the factors go through
                // evaluateExpression.
                int ka = known_value(e->operand1, &a);
                int kb = known_value(e->operand2, &b);
                if (ka && kb) {
                    *constant = wrap_add(*constant, wrap_mul(wrap_mul(factor, sign), wrap_mul(a, b)));
                    return 1;
                }
                // A product of two unknown factors is not linear.
                if (!ka && !kb) return 0;
                int c = ka ? a : b;
                llnd* other = ka ? e->operand2 : e->operand1;
                if (other != NULL && other->variant == VAR_REF) {
                    int i = symbol_index(other->value.symbol, syms, n);
                    if (i < 0) return lenient;
                    coef[i] = wrap_add(coef[i], wrap_mul(wrap_mul(factor, sign), c));
                    return 1;
                }
                // The known factor is moved into factor and the other operand is decomposed next,
                // so (i * 2) * 3 arrives at i with factor 6.
                e = other;
                factor = wrap_mul(factor, c);
                continue;
            }
            default:
                return 0;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Evaluation

struct eval_value* evaluateExpression(llnd* e) {
    struct eval_value* r = (struct eval_value*)must_calloc(1, sizeof *r);
    // The record starts as "not known" and changes to state 0 on success. It comes from the heap
    // and the caller frees it.
    r->state = -1;
    if (e == NULL) return r;
    int a = 0, b = 0;
    switch (e->variant) {
        case INT_VAL:
            r->state = 0;
            r->value = e->value.ival;
            break;
        case VAR_REF: {
            // A variable has a value only if addElementEvaluate has recorded one for its symbol.
            int i = getElementEvaluate(e->value.symbol);
            if (i >= 0) {
                r->state = 0;
                r->value = LowlevelState::ofRun().preset_values[i];
            }
            break;
        }
        case ADD_OP:
        case SUBTRACT_OP:
        case MULTIPLY_OP:
        case DIVIDE_OP:
        case MODULO_OP:
        case EXPONENT_OP: {
            // Both operands are evaluated (and released) before combining.
            int ka = known_value(e->operand1, &a);
            int kb = known_value(e->operand2, &b);
            // Unknown operands or an impossible operation, such as division by zero, leave the
            // state at -1.
            if (ka && kb && combine(e->variant, a, b, &r->value)) r->state = 0;
            break;
        }
        case UMINUS_OP:
            if (known_value(e->operand1, &a)) {
                r->state = 0;
                r->value = wrap_neg(a);
            }
            break;
        default:
            break;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Preset values

void allocateValueEvaluate(void) {
    LowlevelState& ll = LowlevelState::ofRun();
    int capacity = ll.preset_capacity + PRESET_INCREMENT;
    symb** symbols = (symb**)must_calloc((size_t)capacity, sizeof(symb*));
    int* values = (int*)must_calloc((size_t)capacity, sizeof(int));
    // On the first call the old tables are NULL, and memcpy must not be given them.
    if (ll.preset_count > 0) {
        memcpy(symbols, ll.preset_symbols, (size_t)ll.preset_count * sizeof(symb*));
        memcpy(values, ll.preset_values, (size_t)ll.preset_count * sizeof(int));
    }
    free(ll.preset_symbols);
    free(ll.preset_values);
    ll.preset_symbols = symbols;
    ll.preset_values = values;
    ll.preset_capacity = capacity;
}

// Pairs are appended without looking for the symbol first. Growth happens while one slot is still
// free: with 100 slots, the pair added at count 99 enlarges the tables to 200.
void addElementEvaluate(symb* s, int value) {
    LowlevelState& ll = LowlevelState::ofRun();
    if (s == NULL) return;
    while (ll.preset_capacity <= ll.preset_count + 1) allocateValueEvaluate();
    ll.preset_symbols[ll.preset_count] = s;
    ll.preset_values[ll.preset_count] = value;
    ll.preset_count++;
}

int getElementEvaluate(symb* s) {
    if (s == NULL) return -1;
    const LowlevelState& ll = LowlevelState::ofRun();
    // The result is an index into preset_values. The first match wins, so the earliest value
    // recorded for a symbol is the one used.
    for (int i = 0; i < ll.preset_count; i++)
        if (ll.preset_symbols[i] == s) return i;
    return -1;
}

void resetPresetEvaluate(void) {
    LowlevelState& ll = LowlevelState::ofRun();
    free(ll.preset_symbols);
    free(ll.preset_values);
    // Clearing the pointers and counts together lets the next addElementEvaluate start with fresh
    // tables.
    ll.preset_symbols = NULL;
    ll.preset_values = NULL;
    ll.preset_capacity = 0;
    ll.preset_count = 0;
}

// ---------------------------------------------------------------------------
// Structural matching

int patternMatchExpression(llnd* a, llnd* b) {
    if (a == b) return 1;
    // The variants must agree before values are compared, so 2+3 matches 1+4, but the constant 5
    // does not match 2+3.
    if (a == NULL || b == NULL || a->variant != b->variant) return 0;
    int va = 0, vb = 0;
    int ka = known_value(a, &va);
    int kb = known_value(b, &vb);
    if (ka && kb && va == vb) return 1;
    // If only one side has a known value, the two are taken as different.
    if (ka != kb) return 0;
    if (a->variant == VAR_REF) return a->value.symbol == b->value.symbol;
    // An equality test also matches with its sides exchanged, so i == j matches j == i. Other
    // operators are compared in order, and i + j does not match j + i.
    if (a->variant == EQ_OP && a->value.word == b->value.word &&
        patternMatchExpression(a->operand1, b->operand2) && patternMatchExpression(a->operand2, b->operand1))
        return 1;
    // The first operand is compared as a plain word where it holds an integer, since recursion
    // would treat it as a node.
    return a->value.word == b->value.word &&
        (llnd_operand1_is_int(a) ? a->operand1 == b->operand1
                                 : patternMatchExpression(a->operand1, b->operand1)) &&
        patternMatchExpression(a->operand2, b->operand2);
}

// ---------------------------------------------------------------------------
// Linear forms

int buildLinearRepSign(llnd* e, int* coef, symb** syms, int n, int* constant, int sign, int factor) {
    if (constant == NULL) return 0;
    if (coef == NULL) n = 0; // nothing to accumulate into
    return linear(e, coef, syms, n, constant, sign, factor, 0);
}

int makeLinearExpr_Sign(llnd* e, int* coef, symb** syms, int n, int* constant, int sign, int factor) {
    if (constant == NULL) return 0;
    // With no symbols to match, variables are left out and only constant terms are gathered.
    if (coef == NULL) n = 0;
    return linear(e, coef, syms, n, constant, sign, factor, 1);
}

int buildLinearRep(llnd* e, int* coef, symb** syms, int n, int* constant) {
    // Terms are added to what coef and constant already hold, so the caller sets them to zero
    // first.
    return buildLinearRepSign(e, coef, syms, n, constant, 1, 1);
}

int makeLinearExpr(llnd* e, int* coef, symb** syms, int n, int* constant) {
    return makeLinearExpr_Sign(e, coef, syms, n, constant, 1, 1);
}
