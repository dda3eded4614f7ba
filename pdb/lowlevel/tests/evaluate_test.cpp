/*
 * Checks constant evaluation, preset variable values, expression matching and linear decomposition
 * on expression trees built by hand in an in-memory file. The fixture gives each test its own
 * database and low-level state, and its helpers turn numbers, symbols and operators into nodes.
 * Table tests pair an expression with its expected result and print the row's text on failure.
 * Presets live in the low-level state, so what a variable evaluates to depends on which state is
 * current and what was added to it before.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/LowlevelState.h"
#include "pdb/lowlevel/evaluate.h"
#include "pdb/db/tests/pdb_test_file.h"

namespace {

class Evaluate : public ::testing::Test {
protected:
    file_obj* f = nullptr;
    symb *i = nullptr, *j = nullptr, *k = nullptr;

    // Each test's own: no file, no tool box, no preset values.
    DbState db;
    // Members are built in order and destroyed in reverse, so this state starts after db exists
    // and ends before db goes.
    LowlevelState lowlevel;

    void SetUp() override {
        f = pdb_test_new_file("eval.c");
        // The file becomes current before any node is built, since num() calls makeInt without
        // naming a file.
        pdb_test_make_current(f);
        i = make_symb(f, VARIABLE_SYMB, "i");
        j = make_symb(f, VARIABLE_SYMB, "j");
        k = make_symb(f, VARIABLE_SYMB, "k");
    }

    void TearDown() override { pdb_test_release(); }

    llnd* num(int v) { return makeInt(v); }
    llnd* var(symb* s) { return make_llnd(f, VAR_REF, NULL, NULL, s); }
    llnd* op(int variant, llnd* a, llnd* b = NULL) { return make_llnd(f, variant, a, b, NULL); }

    // state and value of e, the record released
    std::pair<int, int> eval(llnd* e) {
        struct eval_value* v = evaluateExpression(e);
        EXPECT_NE(v, nullptr);
        // The value is read only when state is 0, so a result with state -1 compares equal to (-1,
        // 0) whatever its value field holds.
        std::pair<int, int> r(v->state, v->state == 0 ? v->value : 0);
        free(v);
        return r;
    }
};

// State 0 means a result, -1 none. Division truncates toward zero, so -7/2 is -3, and the
// remainder takes the dividend's sign, so -7%2 is -1. A negative exponent gives the truncated
// reciprocal: 2**-1 is 1/2, cut to 0. One operand without a value makes the whole expression fail,
// as in 1/0+1.
TEST_F(Evaluate, ConstantsAndOperators) {
    struct Case {
        const char* text;
        llnd* e;
        int state, value;
    } cases[] = {
        {"2*(3+4)", op(MULTIPLY_OP, num(2), op(ADD_OP, num(3), num(4))), 0, 14},
        {"7/2", op(DIVIDE_OP, num(7), num(2)), 0, 3},
        {"-7/2", op(DIVIDE_OP, op(UMINUS_OP, num(7)), num(2)), 0, -3},
        {"-7%2", op(MODULO_OP, op(UMINUS_OP, num(7)), num(2)), 0, -1},
        {"5-9", op(SUBTRACT_OP, num(5), num(9)), 0, -4},
        // The exponent operator is a power, not an exclusive or.
        {"2**3", op(EXPONENT_OP, num(2), num(3)), 0, 8},
        {"(-2)**3", op(EXPONENT_OP, num(-2), num(3)), 0, -8},
        {"5**0", op(EXPONENT_OP, num(5), num(0)), 0, 1},
        {"2**-1", op(EXPONENT_OP, num(2), num(-1)), 0, 0},
        {"(-1)**-3", op(EXPONENT_OP, num(-1), num(-3)), 0, -1},
        {"0**-1", op(EXPONENT_OP, num(0), num(-1)), -1, 0},
        // Division and remainder by zero are not evaluable, never a trap.
        {"7/0", op(DIVIDE_OP, num(7), num(0)), -1, 0},
        {"7%0", op(MODULO_OP, num(7), num(0)), -1, 0},
        {"1/0+1", op(ADD_OP, op(DIVIDE_OP, num(1), num(0)), num(1)), -1, 0},
        {"7/(3-3)", op(DIVIDE_OP, num(7), op(SUBTRACT_OP, num(3), num(3))), -1, 0},
        // 32-bit arithmetic wraps.
        {"MIN/-1", op(DIVIDE_OP, num(INT_MIN), num(-1)), 0, INT_MIN},
        {"MIN%-1", op(MODULO_OP, num(INT_MIN), num(-1)), 0, 0},
        {"MAX+1", op(ADD_OP, num(INT_MAX), num(1)), 0, INT_MIN},
        {"-MIN", op(UMINUS_OP, num(INT_MIN)), 0, INT_MIN},
        {"NULL", NULL, -1, 0},
        {"i (no preset)", var(i), -1, 0},
        {"i+1", op(ADD_OP, var(i), num(1)), -1, 0},
        {"float", make_llnd(f, FLOAT_VAL, NULL, NULL, NULL), -1, 0},
        {"missing operand", op(ADD_OP, num(1)), -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.e), std::make_pair(c.state, c.value)) << c.text;
}

TEST_F(Evaluate, PresetValues) {
    llnd* e = op(MULTIPLY_OP, var(i), num(2));
    // The result is the position of the symbol's entry in the preset table, or -1 when it has
    // none.
    EXPECT_EQ(getElementEvaluate(i), -1);
    EXPECT_EQ(eval(e).first, -1);
    addElementEvaluate(i, 5);
    EXPECT_EQ(eval(e), std::make_pair(0, 10));
    addElementEvaluate(i, 9); // the first pair still wins
    EXPECT_EQ(eval(var(i)), std::make_pair(0, 5));
    addElementEvaluate(NULL, 3);
    EXPECT_EQ(getElementEvaluate(NULL), -1);
    EXPECT_EQ(getElementEvaluate(j), -1);

    // The table grows past its increments and keeps its entries.
    symb* many[250];
    for (int n = 0; n < 250; n++) {
        // All 250 share the name v, so finding the right value depends on the symbol record, not
        // on its name.
        many[n] = make_symb(f, VARIABLE_SYMB, "v");
        addElementEvaluate(many[n], n);
    }
    // Slots 0 and 1 hold the two entries for i and the NULL symbol took none, so many[n] sits at n
    // + 2 and the last one at 249 + 2 = 251.
    EXPECT_EQ(getElementEvaluate(many[249]), 251);
    EXPECT_EQ(eval(var(many[249])), std::make_pair(0, 249));
    EXPECT_EQ(eval(var(i)), std::make_pair(0, 5));

    resetPresetEvaluate();
    EXPECT_EQ(getElementEvaluate(i), -1);
    addElementEvaluate(j, 1);
    EXPECT_EQ(getElementEvaluate(j), 0);
}

// A run nested in another has presets of its own; the outer run's come back.
TEST_F(Evaluate, PresetValuesAreTheRunsOwn) {
    addElementEvaluate(i, 5);
    {
        // Constructing a state makes it the current one, with an empty preset table; leaving the
        // block brings the outer one back.
        LowlevelState inner;
        EXPECT_EQ(getElementEvaluate(i), -1);
        addElementEvaluate(j, 1);
        EXPECT_EQ(eval(var(j)), std::make_pair(0, 1));
    }
    EXPECT_EQ(eval(var(i)), std::make_pair(0, 5));
    EXPECT_EQ(getElementEvaluate(j), -1);
}

// Operands of == may be swapped, but each needs its own partner, so x==y does not match x==x. 2+3
// matches 1+4 because both are sums worth 5, yet it does not match the plain constant 5.
// Expressions without a value, such as 1/0, still match when their operands agree.
TEST_F(Evaluate, PatternMatch) {
    llnd *x = var(i), *y = var(j);
    struct Case {
        const char* text;
        llnd *a, *b;
        int match;
    } cases[] = {
        {"x==y ~ y==x", op(EQ_OP, x, y), op(EQ_OP, var(j), var(i)), 1},
        {"x==y ~ x==y", op(EQ_OP, x, y), op(EQ_OP, var(i), var(j)), 1},
        {"x==y ~ x==x", op(EQ_OP, x, y), op(EQ_OP, var(i), var(i)), 0},
        {"2+3 ~ 1+4", op(ADD_OP, num(2), num(3)), op(ADD_OP, num(1), num(4)), 1},
        {"2+3 ~ 5", op(ADD_OP, num(2), num(3)), num(5), 0},
        {"x+1 ~ x+2", op(ADD_OP, x, num(1)), op(ADD_OP, var(i), num(2)), 0},
        {"x+1 ~ x+1", op(ADD_OP, x, num(1)), op(ADD_OP, var(i), num(1)), 1},
        {"x ~ y", x, y, 0},
        {"2+3 ~ x+3", op(ADD_OP, num(2), num(3)), op(ADD_OP, x, num(3)), 0},
        {"1/0 ~ 1/0", op(DIVIDE_OP, num(1), num(0)), op(DIVIDE_OP, num(1), num(0)), 1},
        {"x ~ NULL", x, NULL, 0},
        {"same", x, x, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(patternMatchExpression(c.a, c.b), c.match) << c.text;
}

// The result is a coefficient per symbol plus a constant: (2*3)*(j-1)*2 gives 12 for j and -12. A
// symbol outside the list fails the strict form, while the lenient one drops that term and
// succeeds. A strict failure can leave partial results: i+k has already recorded 1 for i, but
// 2*k+j stops at k before reaching j.
TEST_F(Evaluate, LinearForms) {
    symb* syms[2] = {i, j};
    struct Case {
        const char* text;
        llnd* e;
        int n;
        int strict, lenient; // results
        int ci, cj, constant; // after the strict decomposition
        int lci, lcj, lconstant; // after the lenient one
    } cases[] = {
        {"2*i-3*j+4",
         op(ADD_OP, op(SUBTRACT_OP, op(MULTIPLY_OP, num(2), var(i)), op(MULTIPLY_OP, num(3), var(j))),
            num(4)),
         2, 1, 1, 2, -3, 4, 2, -3, 4},
        {"i*j", op(MULTIPLY_OP, var(i), var(j)), 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"3*(i+1)", op(MULTIPLY_OP, num(3), op(ADD_OP, var(i), num(1))), 2, 1, 1, 3, 0, 3, 3, 0, 3},
        {"i+k", op(ADD_OP, var(i), var(k)), 1, 0, 1, 1, 0, 0, 1, 0, 0},
        {"2*k+j", op(ADD_OP, op(MULTIPLY_OP, num(2), var(k)), var(j)), 2, 0, 1, 0, 0, 0, 0, 1, 0},
        {"-(i)", op(UMINUS_OP, var(i)), 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"(2*3)*(j-1)*2",
         op(MULTIPLY_OP, op(MULTIPLY_OP, op(MULTIPLY_OP, num(2), num(3)), op(SUBTRACT_OP, var(j), num(1))),
            num(2)),
         2, 1, 1, 0, 12, -12, 0, 12, -12},
        {"NULL", NULL, 2, 1, 1, 0, 0, 0, 0, 0, 0},
        {"i/2", op(DIVIDE_OP, var(i), num(2)), 2, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int coef[2] = {0, 0}, constant = 0;
        EXPECT_EQ(buildLinearRep(c.e, coef, syms, c.n, &constant), c.strict) << c.text;
        EXPECT_EQ(coef[0], c.ci) << c.text;
        EXPECT_EQ(coef[1], c.cj) << c.text;
        EXPECT_EQ(constant, c.constant) << c.text;
        int lcoef[2] = {0, 0}, lconstant = 0;
        EXPECT_EQ(makeLinearExpr(c.e, lcoef, syms, c.n, &lconstant), c.lenient) << c.text;
        EXPECT_EQ(lcoef[0], c.lci) << c.text;
        EXPECT_EQ(lcoef[1], c.lcj) << c.text;
        EXPECT_EQ(lconstant, c.lconstant) << c.text;
    }

    // The signed workers scale every contribution by sign * factor.
    int coef[2] = {0, 0}, constant = 0;
    // j and 1 each contribute 1 * -1 * 3, hence -3 in both places.
    EXPECT_EQ(buildLinearRepSign(op(ADD_OP, var(j), num(1)), coef, syms, 2, &constant, -1, 3), 1);
    EXPECT_EQ(coef[1], -3);
    EXPECT_EQ(constant, -3);
    EXPECT_EQ(buildLinearRep(var(i), coef, syms, 2, NULL), 0);

    // A preset variable counts as a known factor.
    addElementEvaluate(k, 4);
    int c2[2] = {0, 0}, k2 = 0;
    // k is not in syms, but its preset turns k*i into 4*i.
    EXPECT_EQ(buildLinearRep(op(MULTIPLY_OP, var(k), var(i)), c2, syms, 2, &k2), 1);
    EXPECT_EQ(c2[0], 4);
}

} // namespace
