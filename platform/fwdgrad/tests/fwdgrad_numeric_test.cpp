// The module's result, written as C the way the translator turns result
// trees into statements, compiled with ad_fwdgrad.h, pdfunlib.h and the
// run-time library: the gradients must match analytic values and central
// finite differences.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "oxr/Module.h"
#include "platform/fwdgrad/tests/oxr_text.h"

using namespace oxrtext;

namespace {

// The test runs the installed binary as a separate process, so its command line, exit status and
// file handling are exercised along with the differentiation.
const std::string program = std::string(TAVO_HOME_DIR) + "/bin/fwdgrad";

// One linked statement: its exported tree and, for a converted intrinsic
// call, the macro call it stands for (the result goes after it).
struct Statement {
    std::string tree;
    // Empty for a plain assignment. Otherwise it has to be emitted ahead of the tree's statement,
    // because it is handed the adji_ variables that the tree refers to by handle.
    std::string macroCall;
};

// A function r = F(x, y) of the active parameters x and y, with its
// analytic partials written in X and Y.
struct Case {
    // Becomes the name of a generated C function, and with _d appended that of its analytic
    // partner. It must be a valid C identifier, differ from the other cases and not clash with
    // harness names such as value or check.
    std::string name;
    std::vector<Statement> statements;
    // C expressions pasted into the generated program, where X and Y are doubles. A partial that
    // vanishes is written as "0", since an empty string would leave an assignment with no right
    // side.
    std::string dx, dy;
};

// The C text of a result node, after the translator's rules: VAL_T is the
// value wrapper, DERIV_T the field accessor, LINK_A the expression sent,
// "!!type_name" a module temporary.
class CWriter {
public:
    // The map is held by reference, not copied, so it must outlive the writer.
    explicit CWriter(const std::map<std::string, std::string>& names) : names(names) {}

    // A statement list becomes a braced block, built recursively, so that one result tree can
    // stand for several C statements. The node must not be null; the test checks this before it
    // calls.
    std::string statement(OXR* n) {
        if (n->type() == STMTS_T) {
            std::string s = "{ ";
            for (OXR* c = n->firstChild(); c; c = c->nextSibling()) s += statement(c) + " ";
            return s + "}";
        }
        return expr(n) + ";";
    }

    // Binary operations and unary ones are wrapped in parentheses, so the grouping of the tree
    // survives C's precedence rules: a product whose first operand is the sum of x and y comes out
    // as ((x + y) * z).
    std::string expr(OXR* n) {
        static const std::map<int, const char*> binary = {
            {ADD_T, " + "}, {SUB_T, " - "}, {MUL_T, " * "}, {DIV_T, " / "}, {LT_T, " < "},
            {GT_T, " > "},  {LE_T, " <= "}, {GE_T, " >= "}, {EQ_T, " == "}, {NQ_T, " != "}};
        OXR* a = n->firstChild();
        switch (n->type()) {
            case CALL_T: {
                // The first child names the function and its sibling is the list whose children
                // are the arguments. A comma is added while another argument follows, so an empty
                // list gives "()".
                std::string s = std::string(a->getAttr(NAME_A)) + "(";
                for (OXR* c = a->nextSibling()->firstChild(); c; c = c->nextSibling())
                    s += expr(c) + (c->nextSibling() ? ", " : "");
                return s + ")";
            }
            case ASSGN_T:
                return expr(a) + " = " + expr(a->nextSibling());
            case MINUS_T:
                return "(-" + expr(a) + ")";
            case NOT_T:
                return "(!" + expr(a) + ")";
            case VAL_T:
                return "DERIV_val(" + expr(a) + ")";
            case DERIV_T:
                return "DERIV_" + std::string(n->getAttr(NAME_A)) + "(" + expr(a) + ")";
            case CONST_T:
                return n->getAttr(VALUE_A);
            case VAR_T:
            case LOC_T: {
                const char* name = n->getAttr(NAME_A);
                // Such a name is not a handle and must be dealt with before the lookup below. It
                // is written without its two marks, so !!gvec_tmp becomes gvec_tmp, and is
                // recorded so that the test can compare it with what the generated functions
                // declare.
                if (name && name[0] == '!' && name[1] == '!') {
                    temporaries[name + 2] = true;
                    return name + 2;
                }
                auto it = names.find(n->getAttr(LINK_A));
                // A fatal assertion cannot be used in a function that returns a value, so the
                // failure is recorded and a "?" stands in the text while the walk goes on.
                if (it == names.end()) ADD_FAILURE() << "unknown LINK_A " << n->getAttr(LINK_A);
                return it == names.end() ? "?" : it->second;
            }
            default:
                // Operators missing from the table are reported as failures, so a new node type in
                // the results needs an entry there or a case above.
                if (binary.count(n->type()))
                    return "(" + expr(a) + binary.at(n->type()) + expr(a->nextSibling()) + ")";
                ADD_FAILURE() << "no C for node type " << type2Name(n->type());
                return "?";
        }
    }

    // Used as a set: the keys are the temporaries met so far, and the values are not read.
    std::map<std::string, bool> temporaries;

private:
    const std::map<std::string, std::string>& names;
};

// All cases travel through one exchange file and one compiled C program. Results are matched to
// statements purely by position, so the cases must be walked in the same order when the exchange
// is written and when the answers are turned into C.
TEST(FwdGradNumeric, GradientsMatchAnalyticValuesAndFiniteDifferences) {
    // Handles of the exchange and the C text of the expressions they stand for.
    std::map<std::string, std::string> names;
    int next = 1;
    // A fresh number is handed out on each call, even for text seen before, so several handles may
    // stand for the same x. The writer needs just the way back, from number to text.
    auto h = [&](const std::string& c) {
        names[std::to_string(next)] = c;
        return next++;
    };
    // In the cases, v is used for variables that carry a gradient and l for plain C variables such
    // as i, n, m and the adji_ partials.
    auto v = [&](const std::string& c) { return V(h(c)); };
    auto l = [&](const std::string& c) { return L(h(c)); };
    auto a = [&](const std::string& target, const std::string& rhs) {
        return Statement{assign(v(target), rhs), ""};
    };
    // target = F(operands) through pdfunlib.h's macro.
    auto in = [&](const std::string& f, const std::string& target, const std::vector<std::string>& operands) {
        // For pow with target t1 and operands y and 2.0, the macro text grows to
        // AD_INTRINSIC_FIRST_POW_D(DERIV_val(t1), DERIV_val(y), 2.0, adji_0, adji_1);
        std::string upper;
        for (char c : f) upper += static_cast<char>(toupper(c));
        std::string macro = "AD_INTRINSIC_FIRST_" + upper + "_D(DERIV_val(" + target + ")";
        std::vector<std::string> trees;
        for (const std::string& o : operands) {
            // Activity is decided by name alone: x, y and names starting with t are active, and
            // anything else is passed as a constant. An operand called r would therefore lose its
            // gradient.
            bool active = o == "x" || o == "y" || o.rfind("t", 0) == 0;
            macro += active ? ", DERIV_val(" + o + ")" : ", " + o;
            trees.push_back(active ? v(o) : K(o));
        }
        // The partials follow after all operands, in the macro and in the tree list alike. Two
        // operands give operand 0, operand 1, adji_0, adji_1, which is the order indexed below;
        // the helper handles one or two operands.
        for (size_t i = 0; i < operands.size(); ++i) {
            macro += ", adji_" + std::to_string(i);
            trees.push_back(l("adji_" + std::to_string(i)));
        }
        std::string tree = operands.size() == 1
            ? intrinsic(upper, 0, v(target), {trees[0], trees[1]})
            : intrinsic(upper, 0, v(target), {trees[0], trees[1], trees[2], trees[3]});
        return Statement{tree, macro + ");"};
    };
    auto add = [](const std::string& p, const std::string& q) { return op("ADD_T", p, q); };
    auto sub = [](const std::string& p, const std::string& q) { return op("SUB_T", p, q); };
    auto mul = [](const std::string& p, const std::string& q) { return op("MUL_T", p, q); };
    auto div = [](const std::string& p, const std::string& q) { return op("DIV_T", p, q); };

    // Statements may use just the variables the generated function declares, and must end by
    // setting r. The functions must be smooth near the sample points, as finite differences are
    // taken there. In int_operands, x * i / n has the partial 3 / 2 = 1.5, while i / n divides as
    // ints and gives 1.
    std::vector<Case> cases = {
        {"sum_product_sin",
         {in("sin", "t0", {"x"}), a("t1", add(mul(v("x"), v("x")), v("t0"))), a("r", v("t1"))},
         "2*X + cos(X)",
         "0"},
        {"quotient",
         {a("r", div(sub(v("x"), v("y")), add(v("x"), v("y"))))},
         "2*Y/((X+Y)*(X+Y))",
         "-2*X/((X+Y)*(X+Y))"},
        // t = x; t = t * y; t = t * t; x = sin(x); r = t + x
        {"aliasing",
         {a("t0", v("x")), a("t0", mul(v("t0"), v("y"))), a("t0", mul(v("t0"), v("t0"))),
          in("sin", "x", {"x"}), a("r", add(v("t0"), v("x")))},
         "2*X*Y*Y + cos(X)",
         "2*X*X*Y"},
        // x * i / n + y * (i / n) with the ints i = 3, n = 2
        {"int_operands",
         {a("r", add(div(mul(v("x"), l("i")), l("n")), mul(v("y"), op("DIV_T", l("i"), l("n")))))},
         "1.5",
         "1"},
        // x * m * m with the int m = 100000: m * m does not fit in an int
        {"int_products", {a("r", mul(mul(v("x"), l("m")), l("m")))}, "1e10", "0"},
        {"minus_and_comparison",
         {a("r", add(mul(op("MINUS_T", v("x")), op("LT_T", v("x"), v("y"))), v("y")))},
         "-(X < Y)",
         "1"},
        // six terms: x*y + x + y + x*x + y*y + x
        {"long_sum",
         {a("r",
            add(add(add(add(add(mul(v("x"), v("y")), v("x")), v("y")), mul(v("x"), v("x"))),
                    mul(v("y"), v("y"))),
                v("x")))},
         "Y + 2*X + 2",
         "X + 1 + 2*Y"},
        {"exp_over_pow",
         {in("exp", "t0", {"x"}), in("pow", "t1", {"y", "2.0"}), a("r", div(v("t0"), v("t1")))},
         "exp(X)/(Y*Y)",
         "-2*exp(X)/(Y*Y*Y)"},
        // t0 = pow(t1, t0): the target is the second operand, both active
        {"pow_into_operand",
         {in("exp", "t1", {"x"}), a("t0", v("y")), in("pow", "t0", {"t1", "t0"}), a("r", v("t0"))},
         "Y*exp(X*Y)",
         "X*exp(X*Y)"},
        {"arc_tangent", {in("atan2", "t0", {"x", "y"}), a("r", v("t0"))}, "Y/(X*X+Y*Y)", "-X/(X*X+Y*Y)"},
        {"constant_and_self",
         {a("r", K("2.5")), a("r", add(mul(v("r"), v("x")), div(v("x"), mul(v("y"), v("y")))))},
         "2.5 + 1/(Y*Y)",
         "-2*X/(Y*Y*Y)"},
    };

    std::string exchange;
    for (const Case& c : cases)
        for (const Statement& s : c.statements) exchange += s.tree + "\n";

    std::string dir = tempDir();
    ASSERT_FALSE(dir.empty());
    // Two directions are requested because there are two independent variables, x and y.
    writeFile(dir + "/.tavo.oxr0", bindings(attr("grad_max", "2")) + "\n" + exchange);
    ASSERT_EQ(run(quote(program) + " " + quote(dir + "/.tavo.oxr0") + " " + quote(dir + "/.tavo.oxr1")), 0);

    Module result((dir + "/.tavo.oxr1").c_str(), nullptr);
    // The variable tree is moved along the siblings further down, so the owner declared next keeps
    // the first root for freeing.
    OXR* tree = result.fromText();
    // The trees read are the test's to free, whatever ends it.
    std::unique_ptr<OXR, void (*)(OXR*)> read(tree, [](OXR* t) {
        if (t) t->tfree();
    });
    const char* gradMax = nullptr;
    // Must hold before the string is built below, since a null pointer cannot initialize one. The
    // value has to agree with the ad_GRAD_MAX of 2 in the header written by hand here.
    ASSERT_TRUE(result.getBinding("AD_CONST_ad_GRAD_MAX", &gradMax));
    ASSERT_EQ(std::string(gradMax), "typename=int default=2");

    // ad_deriv.h as the translator writes it for these bindings (coupled model).
    writeFile(dir + "/ad_deriv.h",
              "#if !defined(AD_DERIV_H)\n#define AD_DERIV_H\n"
              "typedef double InactiveDouble;\ntypedef float InactiveFloat;\n"
              "#if !defined(ad_GRAD_MAX) \n#define ad_GRAD_MAX 2\n#endif\n"
              "typedef struct {\n\tdouble value;\n\tdouble  grad[ad_GRAD_MAX];\n} DERIV_TYPE;\n"
              "#define DERIV_val(a) ((a).value)\n#define DERIV_grad(a) ((a).grad)\n"
              "void AD_Init();\nvoid AD_Final();\n#include \"ad_fwdgrad.h\"\n#endif\n");

    CWriter writer(names);
    std::string c =
        "#include <math.h>\n#include <stdio.h>\n#include \"ad_deriv.h\"\n#include \"pdfunlib.h\"\n"
        "typedef void (*Fn)(DERIV_TYPE *, DERIV_TYPE, DERIV_TYPE);\n";
    for (const Case& k : cases) {
        // The parameters are passed by value, so the aliasing case can overwrite x without
        // touching the caller's copy. The void casts keep -Wall quiet about variables that a case
        // leaves unused.
        c += "static void " + k.name +
            "(DERIV_TYPE *res, DERIV_TYPE x, DERIV_TYPE y)\n{\n"
            "    DERIV_TYPE r, t0, t1; double adji_0, adji_1; int i = 3, n = 2, m = 100000;\n"
            "    double gvec_tmp[ad_GRAD_MAX];\n"
            "    (void)y; (void)t0; (void)t1; (void)adji_0; (void)adji_1; (void)i; (void)n; (void)m; "
            "(void)gvec_tmp;\n";
        for (const Statement& s : k.statements) {
            // Stops the test before a null tree reaches the writer. The walk carries on across
            // case boundaries, one tree for one statement.
            ASSERT_NE(tree, nullptr) << "fewer results than statements";
            if (!s.macroCall.empty()) c += "    " + s.macroCall + "\n";
            c += "    " + writer.statement(tree) + "\n";
            tree = tree->nextSibling();
        }
        c += "    *res = r;\n}\n";
        c += "static void " + k.name +
            "_d(double X, double Y, double *dx, double *dy)\n"
            "{ (void)X; (void)Y; *dx = " +
            k.dx + "; *dy = " + k.dy + "; }\n";
    }
    EXPECT_EQ(tree, nullptr) << "more results than statements";
    // The generated functions declare gvec_tmp and no other temporary, so a new name in the
    // results also needs a declaration there.
    for (const auto& t : writer.temporaries) EXPECT_EQ(t.first, "gvec_tmp");

    // Seeding x with (1, 0) and y with (0, 1) makes grad[0] of the result d/dx and grad[1] d/dy.
    // The comparison is negated so that a NaN counts as a failure. The tolerance scales with the
    // expected value: for 1e10 and 1e-12 it is about 0.01.
    c += R"C(
static int failures;
static void close_to(const char *name, const char *what, double x, double y, double got,
                     double want, double tol)
{
    if (!(fabs(got - want) <= tol * (1.0 + fabs(want)))) {
        printf("FAIL %s at (%g, %g): %s %.17g, want %.17g\n", name, x, y, what, got, want);
        failures++;
    }
}
static double value(Fn f, double x, double y)
{
    DERIV_TYPE a, b, r;
    DERIV_val(a) = x; DERIV_grad(a)[0] = 1.0; DERIV_grad(a)[1] = 0.0;
    DERIV_val(b) = y; DERIV_grad(b)[0] = 0.0; DERIV_grad(b)[1] = 1.0;
    f(&r, a, b);
    return DERIV_val(r);
}
static void check(const char *name, Fn f, void (*d)(double, double, double *, double *))
{
    static const double points[][2] = {{0.3, 1.7}, {-1.1, 0.4}, {2.0, 0.9}};
    const double h = 1e-6;
    unsigned p;
    for (p = 0; p < sizeof points / sizeof points[0]; p++) {
        double x = points[p][0], y = points[p][1], dx, dy;
        DERIV_TYPE a, b, r;
        DERIV_val(a) = x; DERIV_grad(a)[0] = 1.0; DERIV_grad(a)[1] = 0.0;
        DERIV_val(b) = y; DERIV_grad(b)[0] = 0.0; DERIV_grad(b)[1] = 1.0;
        f(&r, a, b);
        d(x, y, &dx, &dy);
        close_to(name, "d/dx", x, y, DERIV_grad(r)[0], dx, 1e-12);
        close_to(name, "d/dy", x, y, DERIV_grad(r)[1], dy, 1e-12);
        close_to(name, "d/dx (fd)", x, y, DERIV_grad(r)[0],
                 (value(f, x + h, y) - value(f, x - h, y)) / (2 * h), 1e-6);
        close_to(name, "d/dy (fd)", x, y, DERIV_grad(r)[1],
                 (value(f, x, y + h) - value(f, x, y - h)) / (2 * h), 1e-6);
    }
}
int main(void)
{
    AD_Init();
)C";
    for (const Case& k : cases) c += "    check(\"" + k.name + "\", " + k.name + ", " + k.name + "_d);\n";
    // The exit status of the generated program tells the test whether a check failed. AD_Init and
    // AD_Final, declared in the header above, are defined here as thin wrappers.
    c += "    AD_Final();\n    printf(\"%d failure(s)\\n\", failures);\n    return failures != 0;\n}\n"
         "void AD_Init() { ad_fwdgrad_init(); }\nvoid AD_Final() { ad_fwdgrad_final(); }\n";
    writeFile(dir + "/prog.c", c);

    // The test's own directory is searched first, so the ad_deriv.h written above is found ahead
    // of another of that name.
    std::string cc = std::string(FWDGRAD_C_COMPILER) + " -std=c99 -Wall -I" + quote(dir);
    for (const char* d : {FWDGRAD_HEADER_DIR, PDFUN_HEADER_DIR, RUNTIME_HEADER_DIR}) cc += " -I" + quote(d);
    cc += " -o " + quote(dir + "/prog") + " " + quote(dir + "/prog.c");
    // The handlers need the support object, which refers back to nothing.
    for (const char* lib : {RUNTIME_LIBRARY, PDFUN_LIBRARY}) cc += " " + quote(lib);
    // Libraries come after the source that uses them, since static archives are searched in
    // command-line order.
    cc += " -lm 2>" + quote(dir + "/cc.log");
    // Fatal, because there is nothing to run without the binary; the compiler's log and the C text
    // are shown with the failure.
    ASSERT_EQ(run(cc), 0) << readFile(dir + "/cc.log") << "\n" << c;
    EXPECT_EQ(run(quote(dir + "/prog") + " >" + quote(dir + "/prog.log")), 0)
        << readFile(dir + "/prog.log") << "\n"
        << c;
    // After a failure the directory stays behind with the exchange files, the C source and the
    // logs.
    if (!HasFailure()) run("rm -rf " + quote(dir));
}

} // namespace
