// The fwdgrad program fed hand-written exchange files: the returned trees
// and bindings, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fwdgrad/tests/oxr_text.h"

using namespace oxrtext;

namespace {

const std::string program = std::string(TAVO_HOME_DIR) + "/bin/fwdgrad";

struct ModuleRun {
    int status;
    std::string out; // OUT, empty when absent
    bool outExists;
    std::string errors; // standard error
};

// Runs fwdgrad over `input` in a fresh directory, with a stale OUT present.
ModuleRun runModule(const std::string& input) {
    std::string dir = tempDir();
    std::string in = dir + "/.tavo.oxr0", out = dir + "/.tavo.oxr1", err = dir + "/err";
    writeFile(in, input);
    writeFile(out, "stale output of an earlier pass\n");
    ModuleRun r;
    r.status = run(quote(program) + " " + quote(in) + " " + quote(out) + " 2>" + quote(err) + " >/dev/null");
    r.outExists = exists(out);
    r.out = r.outExists ? readFile(out) : "";
    r.errors = readFile(err);
    run("rm -rf " + quote(dir));
    return r;
}

TEST(FwdGrad, WorkedExampleFromTheExchangeNotes) {
    // y = x * x + sin(x) after canonicalization: the converted sin call, the
    // assignment and the store into the result parameter.
    std::string bind = bindings(attr("grad_max", "2"));
    std::string input = file(bind,
                             {intrinsic("SIN", 7, V(1), {V(2), L(3)}),
                              assign(V(4), op("ADD_T", op("MUL_T", V(5), V(6)), V(8))), assign(V(9), V(10))});
    std::string expected =
        file(bindings(attr("grad_max", "2") + declarations("2")),
             {call("ad_grad_axpy_1", {grad(1), L(3), grad(2)}),
              stmts({call("ad_grad_axpy_3", {grad(4), V(6), grad(5), V(5), grad(6), K("1.0"), grad(8)}),
                     assign(V(4), op("ADD_T", op("MUL_T", V(5), V(6)), V(8)))}),
              stmts({call("ad_grad_copy", {grad(9), grad(10)}), assign(V(9), V(10))})});
    ModuleRun r = runModule(input);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.errors, "");
}

// One assignment y = rhs (y is handle 1) and the gradient calls expected
// before the value assignment.
struct AssignCase {
    const char* what;
    std::string rhs;
    std::string gradientCalls;
};

TEST(FwdGrad, LinearisesSingleAssignments) {
    const std::string one = K("1.0"), minusOne = K("-1.0");
    const std::string inv3 = op("DIV_T", K("1.0"), V(3)); // 1.0 / b
    const std::vector<AssignCase> cases = {
        {"sum", op("ADD_T", V(2), V(3)), call("ad_grad_axpy_2", {grad(1), one, grad(2), one, grad(3)})},
        {"difference", op("SUB_T", V(2), V(3)),
         call("ad_grad_axpy_2", {grad(1), one, grad(2), minusOne, grad(3)})},
        {"unary minus", op("MINUS_T", V(2)), call("ad_grad_axpy_1", {grad(1), minusOne, grad(2)})},
        // An unsigned i would make -i huge: the factor is negated in double.
        {"minus of a product", op("MINUS_T", op("MUL_T", V(2), L(5))),
         call("ad_grad_axpy_1", {grad(1), op("MINUS_T", op("MUL_T", K("1.0"), L(5))), grad(2)})},
        {"difference with an int factor", op("SUB_T", V(2), op("MUL_T", L(5), V(3))),
         call("ad_grad_axpy_2",
              {grad(1), one, grad(2), op("MINUS_T", op("MUL_T", K("1.0"), L(5))), grad(3)})},
        {"minus of a double product", op("MINUS_T", op("MUL_T", V(2), V(3))),
         call("ad_grad_axpy_2", {grad(1), op("MINUS_T", V(3)), grad(2), op("MINUS_T", V(2)), grad(3)})},
        {"product", op("MUL_T", V(2), V(3)), call("ad_grad_axpy_2", {grad(1), V(3), grad(2), V(2), grad(3)})},
        {"quotient", op("DIV_T", V(2), V(3)),
         call("ad_grad_axpy_2",
              {grad(1), inv3, grad(2), op("MINUS_T", op("DIV_T", op("DIV_T", V(2), V(3)), V(3))), grad(3)})},
        // (a * i) / n with ints i, n: the coefficient of a must not divide ints.
        {"quotient by an int", op("DIV_T", op("MUL_T", V(2), L(5)), L(6)),
         call("ad_grad_axpy_1", {grad(1), op("MUL_T", L(5), op("DIV_T", K("1.0"), L(6))), grad(2)})},
        // (a * i) * n with ints i, n: the original multiplies in double, so
        // must the coefficient (i * n alone could overflow).
        {"product with two int factors", op("MUL_T", op("MUL_T", V(2), L(5)), L(6)),
         call("ad_grad_axpy_1", {grad(1), op("MUL_T", op("MUL_T", K("1.0"), L(5)), L(6)), grad(2)})},
        {"product of three", op("MUL_T", op("MUL_T", V(2), V(3)), V(4)),
         call("ad_grad_axpy_3",
              {grad(1), op("MUL_T", V(3), V(4)), grad(2), op("MUL_T", V(2), V(4)), grad(3),
               op("MUL_T", V(2), V(3)), grad(4)})},
        {"comparison", op("LT_T", V(2), V(3)), call("ad_grad_zero", {grad(1)})},
        {"comparison as a factor", op("MUL_T", V(2), op("GE_T", V(2), K("0.0"))),
         call("ad_grad_axpy_1", {grad(1), op("GE_T", V(2), K("0.0")), grad(2)})},
        {"logical not", op("NOT_T", V(2)), call("ad_grad_zero", {grad(1)})},
        {"constant", K("2.5"), call("ad_grad_zero", {grad(1)})},
        {"inactive local", L(5), call("ad_grad_zero", {grad(1)})},
        {"copy", V(2), call("ad_grad_copy", {grad(1), grad(2)})},
        {"same variable twice", op("ADD_T", V(2), V(7)),
         call("ad_grad_axpy_2", {grad(1), one, grad(2), one, grad(7)})},
        {"self update", op("MUL_T", V(1), V(2)),
         call("ad_grad_axpy_2", {grad(1), V(2), grad(1), V(1), grad(2)})},
        // sizeof-like and call nodes are sent back as LOC_T {LINK_A}.
        {"opaque factor", op("MUL_T", node("OP_T", attr("LINK_A", "9")), V(2)),
         call("ad_grad_axpy_1", {grad(1), node("LOC_T", attr("LINK_A", "9")), grad(2)})},
        {"inactive call factor",
         op("MUL_T", V(2),
            node("CALL_T", attr("LINK_A", "9"), {node("NAME_T", attr("NAME_A", "f")), node("LIST_T", "")})),
         call("ad_grad_axpy_1", {grad(1), node("LOC_T", attr("LINK_A", "9")), grad(2)})},
    };
    for (const AssignCase& c : cases) {
        ModuleRun r = runModule(file(bindings(), {assign(V(1), c.rhs)}));
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.errors;
        // The value assignment echoes the right side, with opaque nodes and
        // calls sent back as LOC_T {LINK_A}.
        std::string rhs = c.rhs;
        for (const std::string& from : {node("OP_T", attr("LINK_A", "9")),
                                        node("CALL_T", attr("LINK_A", "9"),
                                             {node("NAME_T", attr("NAME_A", "f")), node("LIST_T", "")})}) {
            size_t at = rhs.find(from);
            if (at != std::string::npos) rhs.replace(at, from.size(), node("LOC_T", attr("LINK_A", "9")));
        }
        std::string expected =
            file(bindings(declarations("1")), {stmts({c.gradientCalls, assign(V(1), rhs)})});
        EXPECT_EQ(r.out, expected) << c.what;
    }
}

// Leaves of one variable (same NAME_A, their own LINK_A): y is handle 1,
// s = s + ... is a target among its operands.
TEST(FwdGrad, MergesTermsOfOneVariableAndUpdatesInPlace) {
    const std::string one = K("1.0"), minusOne = K("-1.0");
    struct Case {
        const char* what;
        std::string rhs;
        std::string gradientCalls; // none for s = s
    };
    const std::vector<Case> cases = {
        {"x * x + z, one term of x", op("ADD_T", op("MUL_T", V(2, 2), V(3, 2)), V(4)),
         call("ad_grad_axpy_2", {grad(1), op("ADD_T", V(3, 2), V(2, 2)), grad(2, 2), one, grad(4)})},
        {"s + t * t, in place", op("ADD_T", V(2, 1), op("MUL_T", V(3, 3), V(4, 3))),
         call("ad_grad_acc_1", {grad(1), op("ADD_T", V(4, 3), V(3, 3)), grad(3, 3)})},
        {"t + s, in place wherever s is", op("ADD_T", V(3), V(2, 1)),
         call("ad_grad_acc_1", {grad(1), one, grad(3)})},
        {"s - t, in place", op("SUB_T", V(2, 1), V(3)), call("ad_grad_acc_1", {grad(1), minusOne, grad(3)})},
        // Not in place: the target's coefficient is not 1.
        {"s * y", op("MUL_T", V(2, 1), V(3)),
         call("ad_grad_axpy_2", {grad(1), V(3), grad(2, 1), V(2, 1), grad(3)})},
        {"y * s", op("MUL_T", V(3), V(2, 1)),
         call("ad_grad_axpy_2", {grad(1), V(2, 1), grad(3), V(3), grad(2, 1)})},
        {"s + s", op("ADD_T", V(2, 1), V(3, 1)),
         call("ad_grad_axpy_1", {grad(1), op("ADD_T", one, one), grad(2, 1)})},
        {"s + s * y", op("ADD_T", V(2, 1), op("MUL_T", V(3, 1), V(4))),
         call("ad_grad_axpy_2", {grad(1), op("ADD_T", one, V(4)), grad(2, 1), V(3, 1), grad(4)})},
        {"-s + t", op("ADD_T", op("MINUS_T", V(2, 1)), V(3)),
         call("ad_grad_axpy_2", {grad(1), minusOne, grad(2, 1), one, grad(3)})},
        // int coefficients are added in double, as the original adds n*x and m*x.
        {"n * x + m * x", op("ADD_T", op("MUL_T", L(5), V(2, 2)), op("MUL_T", L(6), V(3, 2))),
         call("ad_grad_axpy_1", {grad(1), op("ADD_T", op("MUL_T", K("1.0"), L(5)), L(6)), grad(2, 2)})},
        {"n * x - m * x", op("SUB_T", op("MUL_T", L(5), V(2, 2)), op("MUL_T", L(6), V(3, 2))),
         call("ad_grad_axpy_1",
              {grad(1), op("ADD_T", L(5), op("MINUS_T", op("MUL_T", K("1.0"), L(6)))), grad(2, 2)})},
        {"s = s", V(2, 1), ""},
    };
    for (const Case& c : cases) {
        ModuleRun r = runModule(file(bindings(), {assign(V(1), c.rhs)}));
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.errors;
        std::string expected =
            file(bindings(declarations("1")),
                 {c.gradientCalls.empty() ? stmts({assign(V(1), c.rhs)})
                                          : stmts({c.gradientCalls, assign(V(1), c.rhs)})});
        EXPECT_EQ(r.out, expected) << c.what;
    }

    // s = s + a + ... + i: nine other terms take two calls, and one of
    // a..i may be s under another name: through the accumulator.
    std::string rhs = V(2, 1);
    for (int h = 3; h <= 11; ++h) rhs = op("ADD_T", rhs, V(h));
    ModuleRun r = runModule(file(bindings(), {assign(V(1), rhs)}));
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> first{acc(), one, grad(2, 1)};
    for (int h = 3; h <= 9; ++h) {
        first.push_back(one);
        first.push_back(grad(h));
    }
    std::string expected = file(
        bindings(declarations("1")),
        {stmts({callOf("ad_grad_axpy_8", first), call("ad_grad_acc_2", {acc(), one, grad(10), one, grad(11)}),
                call("ad_grad_copy", {grad(1), acc()}), assign(V(1), rhs)})});
    EXPECT_EQ(r.out, expected);
}

TEST(FwdGrad, AnswersAGroupWithOneBlockInOrder) {
    // t = x * y; s = s + t * t; z = t (as sent under -b 1): t is handle 1
    // and name 1 wherever it appears, s name 4. The first two make one pass
    // over both gradients, s's coefficient taken with x * y in place of t.
    std::string group =
        stmts({assign(V(1), op("MUL_T", V(2), V(3))),
               assign(V(4), op("ADD_T", V(5, 4), op("MUL_T", V(6, 1), V(7, 1)))), assign(V(9), V(10, 1))});
    std::string alone = assign(V(12), V(13));
    ModuleRun r = runModule(file(bindings(), {group, alone}));
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string expected =
        file(bindings(declarations("1")),
             {stmts({call("ad_grad_axpy_acc_2",
                          {grad(1), V(3), grad(2), V(2), grad(3), grad(4),
                           op("ADD_T", op("MUL_T", V(2), V(3)), op("MUL_T", V(2), V(3)))}),
                     assign(V(1), op("MUL_T", V(2), V(3))),
                     assign(V(4), op("ADD_T", V(5, 4), op("MUL_T", V(6, 1), V(7, 1)))),
                     call("ad_grad_copy", {grad(9), grad(10, 1)}), assign(V(9), V(10, 1))}),
              stmts({call("ad_grad_copy", {grad(12), grad(13)}), assign(V(12), V(13))})});
    EXPECT_EQ(r.out, expected);
}

TEST(FwdGrad, PairsThatMustNotShareAPass) {
    // Each y = e; s = s + c * y below stays two statements: c reads k (an
    // inactive leaf; only y and constants qualify); y's statement reads s;
    // y = y * x updates y; s = y * y is no update of s.
    struct Case {
        const char* what;
        std::string first, second;
    } cases[] = {
        {"c reads k", assign(V(1), op("MUL_T", V(2), V(3))),
         assign(V(4), op("ADD_T", V(5, 4), op("MUL_T", V(6, 1), L(8))))},
        {"y reads s", assign(V(1), op("MUL_T", V(2), V(3, 4))),
         assign(V(4), op("ADD_T", V(5, 4), op("MUL_T", V(6, 1), V(7, 1))))},
        {"y reads itself", assign(V(1), op("MUL_T", V(2, 1), V(3))),
         assign(V(4), op("ADD_T", V(5, 4), op("MUL_T", V(6, 1), V(7, 1))))},
        {"no update in place", assign(V(1), op("MUL_T", V(2), V(3))),
         assign(V(4), op("MUL_T", V(6, 1), V(7, 1)))},
    };
    for (const Case& c : cases) {
        ModuleRun r = runModule(file(bindings(), {stmts({c.first, c.second})}));
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.errors;
        EXPECT_EQ(r.out.find("ad_grad_axpy_acc"), std::string::npos) << c.what;
    }
}

TEST(FwdGrad, LongSumsGoThroughTheAccumulator) {
    // y = a + ... + i + y: ten terms, the target among them.
    std::string rhs = V(2);
    for (int h : {3, 4, 5, 6, 7, 8, 9, 10, 1}) rhs = op("ADD_T", rhs, V(h));
    ModuleRun r = runModule(file(bindings(), {assign(V(1), rhs)}));
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string one = K("1.0");
    std::vector<std::string> first{acc()};
    for (int h = 2; h <= 9; ++h) {
        first.push_back(one);
        first.push_back(grad(h));
    }
    std::string expected = file(
        bindings(declarations("1")),
        {stmts({callOf("ad_grad_axpy_8", first), call("ad_grad_acc_2", {acc(), one, grad(10), one, grad(1)}),
                call("ad_grad_copy", {grad(1), acc()}), assign(V(1), rhs)})});
    EXPECT_EQ(r.out, expected);
}

TEST(FwdGrad, IntrinsicCallsAndInactiveTargets) {
    std::string input =
        file(bindings(),
             {// z = pow(x, 2.0): only the first operand is active.
              intrinsic("POW", 20, V(1), {V(2), K("2.0"), L(3), L(4)}),
              // z = atan2(x, y)
              intrinsic("ATAN2", 21, V(1), {V(2), V(5), L(3), L(4)}),
              // x = sin(x): the target is the operand.
              intrinsic("SIN", 22, V(2), {V(2), L(3)}),
              // i = floor(x) into an inactive target; and an inactive assignment.
              intrinsic("FLOOR", 23, L(6), {V(2), L(3)}), assign(L(6), op("ADD_T", L(6), K("1")))});
    std::string expected = file(bindings(declarations("1")),
                                {call("ad_grad_axpy_1", {grad(1), L(3), grad(2)}),
                                 call("ad_grad_axpy_2", {grad(1), L(3), grad(2), L(4), grad(5)}),
                                 call("ad_grad_axpy_1", {grad(2), L(3), grad(2)}), stmts({}),
                                 stmts({assign(L(6), op("ADD_T", L(6), K("1")))})});
    ModuleRun r = runModule(input);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out, expected);
}

TEST(FwdGrad, Bindings) {
    struct Case {
        std::string extra;
        std::string declared;
    };
    const std::vector<Case> cases = {
        {"", declarations("1")}, // default grad_max
        {attr("grad_max", "0012"), declarations("12")}, // never read as octal
        {attr("grad_max", "100000"), declarations("100000")}, // the largest
    };
    for (const Case& c : cases) {
        ModuleRun r = runModule(file(bindings(c.extra), {}));
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.out, bindings(c.extra + c.declared) + "\n");
    }
    // With -M the translator calls the init function with (pargc, pargv).
    std::string mpi = node("BIND_T", attr("AD_DERIV_ORDER", "1") + attr("AD_GENERATE_MPI", "1"));
    ModuleRun r = runModule(mpi + "\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out,
              node("BIND_T",
                   attr("AD_DERIV_ORDER", "1") + attr("AD_GENERATE_MPI", "1") +
                       declarations("1", "ad_fwdgrad_init_mpi")) +
                  "\n");
}

struct Refusal {
    const char* what;
    std::string input;
    const char* message; // expected in standard error
};

TEST(FwdGrad, RefusesWhatItCannotDifferentiateAndLeavesNoOutput) {
    const std::string b = bindings();
    const std::string good = assign(V(1), V(2));
    std::string deep = V(2);
    for (int i = 0; i < 5000; ++i) deep = op("MINUS_T", deep);
    std::string product = V(2);
    for (int i = 0; i < 1500; ++i) product = op("MUL_T", product, V(3));
    const std::vector<Refusal> cases = {
        {"second order", file(bindings("", "2"), {good}), "derivative order \"2\""},
        {"no order", file(node("BIND_T", ""), {good}), "no AD_DERIV_ORDER"},
        {"a group in a group", file(b, {stmts({good, stmts({good, good})})}), "is a group (STMTS_T) itself"},
        {"a bad statement in a group", file(b, {stmts({good, call("f", {V(1)})})}),
         "tree 1: statement 2 of the group: cannot differentiate a statement of node type CALL_T"},
        // Its answer would go after the call, the group's before the first
        // statement.
        {"an intrinsic call in a group", file(b, {stmts({good, intrinsic("SIN", 7, V(1), {V(2), L(3)})})}),
         "statement 2 of the group is an intrinsic call"},
        {"top-level call", file(b, {call("f", {V(1)})}), "CALL_T"},
        {"unknown node type", file(b, {assign(V(1), op("FOO_T", V(2), V(3)))}), "unknown type"},
        {"operator lost in the text format", file(b, {assign(V(1), op("INVALID_T", V(2), V(3)))}),
         "INVALID_T"},
        {"statement node in an expression", file(b, {assign(V(1), stmts({}))}), "STMTS_T node"},
        {"grad_max zero", file(bindings(attr("grad_max", "0")), {good}), "bad grad_max"},
        {"grad_max negative", file(bindings(attr("grad_max", "-3")), {good}), "bad grad_max"},
        {"grad_max not a number", file(bindings(attr("grad_max", "2x")), {good}), "bad grad_max"},
        {"grad_max empty", file(bindings(attr("grad_max", "")), {good}), "bad grad_max"},
        {"grad_max too large", file(bindings(attr("grad_max", "100001")), {good}), "bad grad_max"},
        {"grad_max huge", file(bindings(attr("grad_max", "99999999999999999999")), {good}), "bad grad_max"},
        {"assignment with one side", file(b, {node("ASSGN_T", "", {V(1)})}), "1 children"},
        {"target not a variable", file(b, {assign(K("1"), V(2))}), "not a variable"},
        {"empty VAL_T", file(b, {assign(V(1), node("VAL_T", ""))}), "VAL_T"},
        {"bare VAR_T", file(b, {assign(V(1), var(2))}), "outside a VAL_T"},
        {"LOC_T without LINK_A", file(b, {assign(V(1), node("LOC_T", ""))}), "LOC_T"},
        {"CONST_T without VALUE_A", file(b, {assign(V(1), node("CONST_T", ""))}), "CONST_T"},
        {"OP_T without LINK_A", file(b, {assign(V(1), node("OP_T", ""))}), "OP_T"},
        {"operator with one operand", file(b, {assign(V(1), op("MUL_T", V(2)))}), "MUL_T"},
        {"intrinsic left as written (-j)",
         file(b,
              {node("INTRINSIC_T", attr("ARITY_A", "1"),
                    {node("NAME_T", attr("NAME_A", "sin")), V(1), node("LIST_T", "", {V(2)})})}),
         "converted first-order form"},
        {"intrinsic of order 0 form",
         file(b,
              {node("INTRINSIC_T", attr("ARITY_A", "1"),
                    {node("NAME_T", attr("NAME_A", "AD_INTRINSIC_FVAL_SIN_D")), V(1),
                     node("LIST_T", "", {V(2), L(3)})})}),
         "converted first-order form"},
        {"intrinsic without its partial",
         file(b,
              {node("INTRINSIC_T", attr("ARITY_A", "1"),
                    {node("NAME_T", attr("NAME_A", "AD_INTRINSIC_FIRST_SIN_D")), V(1),
                     node("LIST_T", "", {V(2)})})}),
         "LIST_T node with 1 children, 2 expected"},
        {"intrinsic of arity 3", file(b, {node("INTRINSIC_T", attr("ARITY_A", "3"), {})}), "ARITY_A \"3\""},
        {"intrinsic partial not a temporary", file(b, {intrinsic("SIN", 7, V(1), {V(2), K("1.0")})}),
         "not a temporary"},
        {"intrinsic of an active expression",
         file(b, {intrinsic("SIN", 7, V(1), {op("MUL_T", V(2), V(3)), L(4)})}), "is an expression"},
        {"nesting too deep", file(b, {assign(V(1), deep)}), "nested deeper"},
        {"derivative too large", file(b, {assign(V(1), product)}), "too large"},
        {"a bad tree after good ones", file(b, {good, good, call("f", {V(1)})}), "tree 3:"},
        // The library's reader refuses these itself.
        {"truncated file", file(b, {good}).substr(0, file(b, {good}).size() - 10),
         "incorrect OXR text format"},
        {"garbage type word", b + "\n[ +X ]\n", "incorrect OXR text format"},
    };
    for (const Refusal& c : cases) {
        ModuleRun r = runModule(c.input);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.status, -1) << c.what << ": crashed";
        EXPECT_FALSE(r.outExists) << c.what;
        EXPECT_NE(r.errors.find(c.message), std::string::npos)
            << c.what << ": standard error was: " << r.errors;
    }
}

TEST(FwdGrad, CommandLineAndFiles) {
    std::string dir = tempDir();
    std::string in = dir + "/in", out = dir + "/out";
    EXPECT_EQ(run(quote(program) + " 2>/dev/null"), 2);
    EXPECT_EQ(run(quote(program) + " " + quote(in) + " " + quote(out) + " x 2>/dev/null"), 2);
    // A missing input file.
    EXPECT_EQ(run(quote(program) + " " + quote(in) + " " + quote(out) + " >/dev/null 2>&1"), 1);
    EXPECT_FALSE(exists(out));
    // The input named twice is never overwritten.
    writeFile(in, file(bindings(), {}));
    EXPECT_EQ(run(quote(program) + " " + quote(in) + " " + quote(in) + " 2>/dev/null"), 1);
    EXPECT_EQ(readFile(in), file(bindings(), {}));
    // An output that cannot be written: the directory does not exist.
    EXPECT_EQ(run(quote(program) + " " + quote(in) + " " + quote(dir + "/none/out") + " 2>/dev/null"), 1);
    // Success leaves no temporary next to OUT.
    EXPECT_EQ(run(quote(program) + " " + quote(in) + " " + quote(out)), 0);
    EXPECT_EQ(run("test $(ls -A " + quote(dir) + " | wc -l) -eq 2"), 0);
    run("rm -rf " + quote(dir));
}

} // namespace
