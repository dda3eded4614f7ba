// Assignments, calls and function declarators through canonicalization,
// writing and export, on small trees built over the symbols of a database
// file that c2pdb writes from a C source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/IfExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"

class TranslationUnit;

using namespace treetest;

namespace {

const char* kSource = R"(struct S { double v; };
double x, y, z, w;
int i, n, m;
double a[3];
double *p;
struct S s;
struct S *ps;
double f(double u);
double g2(double u, int k);
int h(double u);
double sin(double u);
double erf(double u);
double modf(double u, double *ip);
void *copybytes(void *d, const void *src, unsigned long k);
int report(const char *fmt, ...);
void *malloc(unsigned long k);
void *malloc_x(unsigned long k);
double (*fp)(double);
struct S mk(double u);
double simpson(double (*g)(double), double lo);
double one(void) { return 1.0; }
double (*getf(int k))(double);
typedef double (*unary)(double);
unary uf;
typedef double ftype(double);
ftype *pickf(int k);
)";

class CallTest : public DatabaseTreeTest<CallTest> {
public:
    static TestDatabase database() { return {"tavo_call", "c", kSource}; }
    // The intrinsic function of these tests; a function declared in a
    // system header carries SYM_INACTIVE and SYM_SYSTEM_HEADER from the front end.
    static void prepare() {
        StateManager::addIntrinsicName("sin");
        setPdbFlag(sym("report"), SYM_INACTIVE);
        setPdbFlag(sym("report"), SYM_SYSTEM_HEADER);
        setPdbFlag(sym("copybytes"), SYM_INACTIVE);
        setPdbFlag(sym("copybytes"), SYM_SYSTEM_HEADER);
        setPdbFloatParam(sym("f"), 0);
        setPdbFloatParam(sym("g2"), 0);
        setPdbFloatParam(sym("h"), 0);
        setPdbFloatParam(sym("mk"), 0);
    }

protected:
    // A test that starts again within itself lets go of what it had and
    // goes on in a new run.
    void SetUp() override {
        TearDown();
        DatabaseTreeTest::SetUp();
        body = new DeclarationList(LIST_OWNS_ELEMENTS);
        cs = new CanonicalState(testUnit);
        cs->pushScope(*body);
    }
    // The temporaries' declarations stay in the state when no function
    // takes them. What the test kept may stand in the body too: all goes
    // in one release.
    void TearDown() override {
        std::vector<Node*> roots;
        if (cs) {
            OXRDListIterator it(cs->tempDecls.decls);
            while (it) roots.push_back(static_cast<Declaration*>(it++));
        }
        if (body) roots.push_back(body);
        releaseKept(roots);
        delete cs;
        cs = nullptr;
        body = nullptr;
    }
    static std::string oxrTextFreed(OXR* n) {
        std::string t = oxrText(n);
        n->tfree();
        return t;
    }

    // The statement canonicalized as the current one of the body; the
    // body's statements written one after another, separated by "; ".
    std::string canon(Expression& e) {
        auto* st = new ExpressionStatement(e);
        body->add(*st);
        cs->setCurDecl(*st);
        st->canonicalize(*cs);
        std::string out;
        for (int k = 0; k < body->count(); k++) {
            auto* d = body->getDecl(k);
            if (d->isA() != ISA_EXPRESSION_STATEMENT) continue;
            if (!out.empty()) out += "; ";
            out += text(*static_cast<ExpressionStatement*>(d)->expr);
        }
        return out;
    }

    // Declarations write blanks of their own; compare with runs of blanks
    // as one and ", " between parameters.
    static std::string norm(const std::string& t) {
        std::string out;
        for (char ch : t) {
            if (ch == ' ' && !out.empty() && (out.back() == ' ' || out.back() == '(')) continue;
            if (ch == ',' && !out.empty() && out.back() == ' ') out.pop_back();
            out += ch;
            if (ch == ',') out += ' ';
        }
        return out;
    }

    static std::string oxrText(OXR* n) {
        std::ostringstream o;
        n->OXR2Text(o, 10);
        return o.str();
    }

    DeclarationList* body = nullptr;
    CanonicalState* cs = nullptr;
    TranslationUnit testUnit;
};

// f and g2 active, h returns int, sin intrinsic, erf a math library
// function, report and copybytes declared in a system header.
TEST_F(CallTest, ProcedureFormOfCalls) {
    struct Row {
        const char* what;
        std::function<Expression&()> build;
        const char* expected;
    };
    const Row rows[] = {
        {"y = f(x)", [] { return std::ref(assign(v("y"), call("f", {&v("x")}))); }, "f( &y, x)"},
        {"y = sin(x)", [] { return std::ref(assign(v("y"), call("sin", {&v("x")}))); }, "sin(y, x)"},
        {"z = f(x) * 2", [] { return std::ref(assign(v("z"), bin(call("f", {&v("x")}), c("2"), MUL_T))); },
         "f( &var_0, x); DERIV_val(z) = DERIV_val(var_0) * 2"},
        {"y = f(x * 2)", [] { return std::ref(assign(v("y"), call("f", {&bin(v("x"), c("2"), MUL_T)}))); },
         "DERIV_val(var_0) = DERIV_val(x) * 2; f( &y, var_0)"},
        {"y = f(i)", [] { return std::ref(assign(v("y"), call("f", {&v("i")}))); },
         "DERIV_val(var_0) = i; f( &y, var_0)"},
        {"f(x)", [] { return std::ref<Expression>(call("f", {&v("x")})); }, "f( &var_0, x)"},
        {"h(x * 2)", [] { return std::ref<Expression>(call("h", {&bin(v("x"), c("2"), MUL_T)})); },
         "DERIV_val(var_0) = DERIV_val(x) * 2; h(var_0)"},
        // An inactive left side keeps the assignment; the call, its value
        // used, is hoisted.
        {"i = h(x)", [] { return std::ref(assign(v("i"), call("h", {&v("x")}))); },
         "var_0 = h(x); i = var_0"},
        {"x += f(y)",
         [] { return std::ref<Expression>(*new OpAssignExpression(v("x"), call("f", {&v("y")}), ADD_T)); },
         "f( &var_0, y); DERIV_val(x) = DERIV_val(x) + DERIV_val(var_0)"},
        // The promotion mark of h(i) is found again on the int temporary
        // that replaces the hoisted call.
        {"y = f(h(i))", [] { return std::ref(assign(v("y"), call("f", {&call("h", {&v("i")})}))); },
         "DERIV_val(var_0) = i; var_1 = h(var_0); DERIV_val(var_2) = var_1; f( &y, var_2)"},
        {"z = (y = f(x))", [] { return std::ref(assign(v("z"), assign(v("y"), call("f", {&v("x")})))); },
         "f( &y, x); DERIV_val(z) = DERIV_val(y)"},
        {"y = fp(x)",
         [] { return std::ref(assign(v("y"), *new CallExpression(v("fp"), args({&v("x")}), nullptr))); },
         "fp( &y, x)"},
        {"y = (*fp)(x)",
         [] {
             return std::ref(assign(
                 v("y"), *new CallExpression(*new DerefExpression(v("fp")), args({&v("x")}), nullptr)));
         },
         "(*fp)( &y, x)"},
        // Functions tavo does not translate get the values of active
        // arguments, variadic ones included, and keep their form.
        {"report(\"%g\", x, x * 2)",
         [] {
             return std::ref<Expression>(
                 call("report", {&c("\"%g\""), &v("x"), &bin(v("x"), c("2"), MUL_T)}));
         },
         "report(\"%g\", DERIV_val(x), DERIV_val(x) * 2)"},
        {"y = erf(x)", [] { return std::ref(assign(v("y"), call("erf", {&v("x")}))); },
         "DERIV_val(y) = erf(DERIV_val(x))"},
        {"report(\"%g\", f(x))",
         [] {
             return std::ref<Expression>(call("report", {&c("\"%g\""), &call("f", {&v("x")})}));
         },
         "f( &var_0, x); report(\"%g\", DERIV_val(var_0))"},
        {"copybytes(a, p, 8)",
         [] {
             return std::ref<Expression>(call("copybytes", {&v("a"), &v("p"), &c("8")}));
         },
         "copybytes(a, p, 8)"},
    };
    for (const Row& r : rows) {
        SetUp();
        EXPECT_EQ(canon(r.build()), r.expected) << r.what;
    }
}

TEST_F(CallTest, ProcedureFormRecordsItselfAndRespectsTheNoConvertMarks) {
    CallExpression& fc = call("f", {&v("x")});
    canon(assign(v("y"), fc));
    EXPECT_TRUE(fc.isProcForm());
    EXPECT_TRUE(Type::isType(fc.getType(0), T_VOID));
    EXPECT_TRUE(Type::isType(fc.callee->getType(0), T_VOID));

    SetUp();
    CallExpression& op = call("f", {&v("x")});
    op.setFlag(NODE_NO_PROC_CONVERT);
    EXPECT_EQ(op.shouldConvert(), 0);
    EXPECT_EQ(canon(assign(v("y"), op)), "DERIV_val(y) = f(x)");
    EXPECT_FALSE(op.isProcForm());

    // An inactive call whose value is used goes into a temporary of its
    // own type and is not converted.
    SetUp();
    CallExpression& in = call("f", {&v("x")});
    in.setInactive();
    EXPECT_EQ(canon(assign(v("y"), bin(v("z"), in, ADD_T))),
              "DERIV_val(var_0) = f(x); DERIV_val(y) = DERIV_val(z) + DERIV_val(var_0)");
    EXPECT_FALSE(in.isProcForm());

    // A structure result stays a returned value.
    SetUp();
    setPdbFlag(sym("S"), SYM_ACTIVE_STRUCT);
    CallExpression& sc = call("mk", {&v("x")});
    EXPECT_EQ(sc.shouldConvert(), 0);
    EXPECT_EQ(canon(assign(v("s"), sc)), "var_0 = mk(x); s = var_0");
    EXPECT_FALSE(sc.isProcForm());
    clearPdbFlag(sym("S"), SYM_ACTIVE_STRUCT);
}

TEST_F(CallTest, PassByReferencePassesAddressesOfTemporaries) {
    runview::options().optionFlags = 1 << OPT_PASS_BY_REFERENCE;
    EXPECT_EQ(canon(assign(v("y"), call("f", {&v("x")}))),
              "DERIV_val(var_0) = DERIV_val(x); f( &y,  &var_0)");
    SetUp();
    runview::options().optionFlags = 1 << OPT_PASS_BY_REFERENCE;
    CallExpression& in = call("h", {&v("x")});
    in.setInactive();
    EXPECT_EQ(canon(in), "h(x)");
}

TEST_F(CallTest, ActivePointerToAnUntranslatedFloatingPointerParameterIsRefused) {
    // The statement being canonicalized came from the definition of one.
    auto* st = new ExpressionStatement(call("modf", {&v("x"), new AddressExpression(v("w"))}));
    DbStatement* header = nullptr;
    for (DbStatement* s = project->file(0)->firstStmt(); s; s = s->nextInFile())
        if (s->symbol() && s->symbol()->identifier() && !strcmp(s->symbol()->identifier(), "one")) header = s;
    ASSERT_NE(header, nullptr);
    st->pdbStmt = header;
    body->add(*st);
    cs->setCurDecl(*st);
    // Messages go to standard output; the death test reads standard error.
    expectFatal([&] { st->canonicalize(*cs); },
                "c\\.c.*line [0-9]+: argument 2 of modf points to active floating-point data");
}

TEST_F(CallTest, CompoundAssignmentsBecomeSimpleOnes) {
    struct Row {
        int op;
        const char* written;
        const char* canonical;
    };
    const Row rows[] = {
        {2000, "i &= m", "i = i & m"},       {2001, "i |= m", "i = i | m"},
        {OPC_MODULO, "i %= m", "i = i % m"}, {OPC_SHIFT_LEFT, "i <<= m", "i = i << m"},
        {SUB_T, "i -= m", "i = i - m"},
    };
    for (const Row& r : rows) {
        SetUp();
        auto* e = new OpAssignExpression(v("i"), v("m"), r.op);
        auto* copy = &keep(*static_cast<OpAssignExpression*>(e->copy()));
        EXPECT_EQ(copy->opCode, r.op);
        EXPECT_EQ(text(*e), r.written);
        EXPECT_EQ(canon(*e), r.canonical) << r.written;
    }
    // The target is canonicalized with its value used before it is copied:
    // the subscript's side effect runs once.
    SetUp();
    auto* elem = new ArrayExpression(v("a"), args({new StepExpression(v("i"), OPC_POST_INCREMENT)}),
                                     getSimpleType(T_DOUBLE));
    EXPECT_EQ(text(keep(*new OpAssignExpression(*elem, c("1"), ADD_T))), "DERIV_val(a[i++]) += 1");
    EXPECT_EQ(canon(*new OpAssignExpression(*elem, v("x"), ADD_T)),
              "var_0 = i++; DERIV_val(a[var_0]) = DERIV_val(a[var_0]) + DERIV_val(x)");
}

TEST_F(CallTest, AssignmentsHoistOnlyWhenActiveAndUsed) {
    // i = 3 inactive: never hoisted, even with its value used.
    Expression& ia = keep(assign(v("i"), c("3")));
    EXPECT_EQ(ia.canonicalize(*cs, CANON_VALUE_USED, nullptr), &ia);
    EXPECT_EQ(body->count(), 0);
    Expression& xa = assign(v("y"), bin(v("x"), c("2"), MUL_T));
    Expression* r = &keep(*xa.canonicalize(*cs, CANON_VALUE_USED, nullptr));
    EXPECT_EQ(text(*r), "DERIV_val(y)");
    EXPECT_EQ(body->count(), 1);
    // Writing: right-associative chains bare, a comma list in parentheses.
    EXPECT_EQ(text(keep(assign(v("i"), assign(v("n"), v("m"))))), "i = n = m");
    EXPECT_EQ(text(keep(assign(v("i"), args({&v("n"), &v("m")})))), "i = (n, m)");
    // An active comma list reaches the module as its last element only.
    // (The body already holds the assignment hoisted above.)
    Expression& comma = assign(v("y"), args({&assign(v("i"), c("3")), &bin(v("x"), c("3"), MUL_T)}));
    EXPECT_EQ(canon(comma), "DERIV_val(y) = DERIV_val(x) * 2; i = 3; DERIV_val(y) = DERIV_val(x) * 3");
}

// A function name is no floating value, whatever its result type: no value
// accessor, no temporary for a conditional that chooses a function.
TEST_F(CallTest, FunctionNamesAreNoValues) {
    EXPECT_EQ(text(keep(v("one"))), "one");
    EXPECT_EQ(text(keep(assign(v("fp"), v("one")))), "fp = one");
    EXPECT_EQ(canon(assign(v("fp"), *new IfExpression(v("i"), v("f"), v("one")))), "fp = i? f : one");
}

TEST_F(CallTest, WritingOfCalls) {
    EXPECT_EQ(text(keep(call("f", {}))), "f()");
    CallExpression& e = keep(call("f", {}));
    e.addLastArg(v("n"));
    EXPECT_EQ(text(e), "f(n)");
    // Method calls: '.' for a structure value, '->' for a pointer.
    EXPECT_EQ(text(keep(*new MethodCallExpression(v("s"), v("f"), args({&v("i")}), nullptr))), "s.f(i)");
    EXPECT_EQ(text(keep(*new MethodCallExpression(v("ps"), v("f"), args({&v("i")}), nullptr))), "ps->f(i)");
    // Types: the result of the function, also through a pointer.
    EXPECT_TRUE(Type::isType(keep(call("f", {&v("x")})).getType(0), T_DOUBLE));
    EXPECT_TRUE(
        Type::isType(keep(*new CallExpression(v("fp"), args({&v("x")}), nullptr)).getType(0), T_DOUBLE));
    // Promotion marks: f(i) marks its int argument, f(x) nothing; a
    // position past the 64th is marked as the first.
    CallExpression& pi = keep(call("f", {&v("i")}));
    EXPECT_TRUE(pi.argList()->get(0).isFlag(NODE_PROMOTE_TO_DOUBLE));
    EXPECT_FALSE(keep(call("f", {&v("x")})).argList()->get(0).isFlag(NODE_PROMOTE_TO_DOUBLE));
    setPdbFloatParam(sym("g2"), 69);
    auto* many = new ListExpression(LIST_OWNS_ELEMENTS);
    for (int k = 0; k < 70; k++) many->addLastExpr(v("i"));
    CallExpression& g = keep(*new CallExpression(sym("g2"), *many));
    EXPECT_TRUE(many->get(69).isFlag(NODE_PROMOTE_TO_DOUBLE));
    EXPECT_FALSE(many->get(68).isFlag(NODE_PROMOTE_TO_DOUBLE));
    EXPECT_TRUE(many->get(0).isFlag(NODE_PROMOTE_TO_DOUBLE));
    EXPECT_FALSE(many->get(1).isFlag(NODE_PROMOTE_TO_DOUBLE));
    (void)g;
}

TEST_F(CallTest, GarbageCollectionRenamesAllocationFunctions) {
    EXPECT_EQ(text(keep(call("malloc", {&v("n")}))), "malloc(n)");
    runview::options().optionFlags = 1 << OPT_GARBAGE_COLLECTION;
    setPdbFlag(sym("malloc"), SYM_PREFIX);
    DbSymbol* ms = sym("malloc");
    EXPECT_EQ(text(keep(*new CallExpression(ms, args({&v("n")})))), "GC_malloc(n)");
    EXPECT_EQ(isPdbFlag(ms, SYM_PREFIX), 0);
    EXPECT_EQ(text(keep(call("malloc_x", {&v("n")}))), "malloc_x(n)");
}

TEST_F(CallTest, ExportOfAssignmentsAndCalls) {
    HandleTable::clear();
    Expression& a = keep(assign(v("y"), bin(v("x"), v("i"), MUL_T)));
    EXPECT_EQ(oxrTextFreed(a.toOXR()),
              "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ MUL_T [ VAR_T [+ NAME_A = 2 +] "
              "[+ LINK_A = 2 +]  ] [ LOC_T [+ NAME_A = 3 +] [+ LINK_A = 3 +]  ]  ]  ] ");
    HandleTable::clear();
    CallExpression& sc = keep(call("sin", {&v("x")}));
    sc.toProc(v("y"));
    EXPECT_EQ(oxrTextFreed(sc.toOXR()),
              "[ INTRINSIC_T [+ ARITY_A = 1 +] [+ LINK_A = 3 +] [ NAME_T [+ NAME_A = sin +]  ] "
              "[ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ LIST_T [ VAR_T [+ NAME_A = 2 +] "
              "[+ LINK_A = 2 +]  ]  ]  ] ");
    EXPECT_EQ(sc.argList()->getCount(), 2);
    HandleTable::clear();
    EXPECT_EQ(oxrTextFreed(keep(call("f", {})).toOXR()),
              "[ CALL_T [+ LINK_A = 1 +] [ NAME_T [+ NAME_A = f +]  ] [ LIST_T  ]  ] ");
}

// Declarators: f's parameter list built from its symbols.
class FuncTest : public CallTest {
protected:
    static Declaration& param(DbType* t, Expression& e) {
        return *new VarDeclaration(*new DeclSpec(t, 0), *new Declarator(e, Expression::nil));
    }
    static DeclarationList& params(std::initializer_list<Declaration*> ds) {
        auto* l = new DeclarationList(LIST_OWNS_ELEMENTS);
        for (Declaration* d : ds) l->add(*d);
        return *l;
    }
    static Expression& u() { return *new VarExpression(OXRString("u"), getSimpleType(T_DOUBLE)); }
};

TEST_F(FuncTest, ActiveFloatingResultsMoveIntoTheFirstParameter) {
    // The result variable of a run of its own.
    TreeState run;
    runview::options().prefix = "ad_";
    auto* fe = &keep(*new FuncExpression(sym("f"), params({&param(getSimpleType(T_DOUBLE), u())})));
    fe->canonicalize(*cs, 0, nullptr);
    EXPECT_TRUE(fe->isProcConverted());
    EXPECT_TRUE(Type::isType(fe->getType(0), T_VOID));
    EXPECT_EQ(fe->countParams(), 2);
    EXPECT_EQ(norm(text(*fe)), "f(DERIV_TYPE *ad_var_ret, DERIV_TYPE u)");
    // The one result variable of the run, under the first prefix.
    runview::options().prefix = "";
    EXPECT_EQ(text(keep(FuncExpression::getRetVar())), "ad_var_ret");

    // (void) goes; no list at all gets one. A later run makes its own
    // result variable, under its prefix.
    TreeState later;
    auto* vp = &keep(*new FuncExpression(
        sym("one"),
        params({&param(getSimpleType(T_VOID), *new VarExpression(OXRString(""), getSimpleType(T_VOID)))})));
    vp->canonicalize(*cs, 0, nullptr);
    EXPECT_EQ(norm(text(*vp)), "one(DERIV_TYPE *var_ret)");
    auto* np = &keep(*new FuncExpression(sym("one"), DeclarationList::nil));
    np->canonicalize(*cs, 0, nullptr);
    EXPECT_EQ(norm(text(*np)), "one(DERIV_TYPE *var_ret)");
    EXPECT_TRUE(DeclarationList::nil.count() == 0);
}

TEST_F(FuncTest, DeclarationsThatKeepTheirForm) {
    struct Row {
        const char* fn;
        const char* written;
    };
    // int result, structure result, intrinsic, library function.
    const Row rows[] = {
        {"h", "h(double u)"}, {"mk", "mk(double u)"}, {"sin", "sin(double u)"}, {"erf", "erf(double u)"}};
    setPdbFlag(sym("S"), SYM_ACTIVE_STRUCT);
    for (const Row& r : rows) {
        auto* fe = new FuncExpression(sym(r.fn), params({&param(getSimpleType(T_DOUBLE), u())}));
        auto* decl = &keep(*new VarDeclaration(*new DeclSpec(getSimpleType(T_DOUBLE), 0),
                                               *new Declarator(*fe, Expression::nil)));
        cs->setCurDecl(*decl);
        decl->canonicalize(*cs);
        EXPECT_FALSE(fe->isProcConverted()) << r.fn;
        // Only the library and intrinsic declarations are marked inactive,
        // so that their parameters, and the result in the declaration's
        // specifier, keep the plain types their headers have.
        if (!strcmp(r.fn, "sin") || !strcmp(r.fn, "erf")) {
            EXPECT_EQ(norm(text(*fe)), r.written);
            UnparseState us;
            std::string written;
            decl->unparse(&written, us);
            EXPECT_EQ(norm(written).find("DERIV_TYPE"), std::string::npos) << written;
            EXPECT_NE(norm(written).find(std::string("double ") + r.written), std::string::npos) << written;
        }
    }
    clearPdbFlag(sym("S"), SYM_ACTIVE_STRUCT);
    auto* marked = &keep(*new FuncExpression(sym("f"), params({&param(getSimpleType(T_DOUBLE), u())})));
    marked->setFlag(NODE_NO_PROC_CONVERT);
    marked->canonicalize(*cs, 0, nullptr);
    EXPECT_FALSE(marked->isProcConverted());
}

TEST_F(FuncTest, FunctionPointerParametersAndPassByReference) {
    // double simpson(double (*g)(double), double lo): the parameter g takes
    // the procedure form of the functions it points to.
    auto* inner = new FuncExpression(*new DerefExpression(v("fp")),
                                     params({&param(getSimpleType(T_DOUBLE), u())}), nullptr);
    auto* outer = &keep(*new FuncExpression(
        sym("simpson"),
        params({&param(getSimpleType(T_DOUBLE), *inner), &param(getSimpleType(T_DOUBLE), v("x"))})));
    outer->canonicalize(*cs, 0, nullptr);
    EXPECT_TRUE(inner->isProcConverted());
    EXPECT_EQ(norm(text(*outer)),
              "simpson(DERIV_TYPE *var_ret, void (*fp)(DERIV_TYPE *var_ret, DERIV_TYPE u), DERIV_TYPE x)");

    // A typedef of a function pointer stays a typedef; a call through a
    // variable of that type has the plain result type.
    auto* td = &keep(*new FuncExpression(*new DerefExpression(v("unary")),
                                         params({&param(getSimpleType(T_DOUBLE), u())}), nullptr));
    td->canonicalize(*cs, 0, nullptr);
    EXPECT_TRUE(td->isProcConverted());
    EXPECT_TRUE(Type::isTypedef(td->getType(0)));
    CallExpression& uc = keep(*new CallExpression(v("uf"), args({&v("x")}), nullptr));
    EXPECT_TRUE(uc.isFloat());
    EXPECT_FALSE(Type::isTypedef(uc.getType(0)));

    // -j: an active scalar parameter is a pointer, written *x everywhere;
    // functions with an int result too.
    SetUp();
    runview::options().optionFlags = 1 << OPT_PASS_BY_REFERENCE;
    auto* hj = &keep(*new FuncExpression(sym("h"), params({&param(getSimpleType(T_DOUBLE), v("w"))})));
    hj->canonicalize(*cs, 0, nullptr);
    EXPECT_FALSE(hj->isProcConverted());
    EXPECT_EQ(norm(text(*hj)), "h(DERIV_TYPE *w)");
    clearPdbFlag(sym("w"), SYM_BY_REFERENCE);
}

TEST_F(FuncTest, FunctionReturningAFloatingFunctionPointerIsRefused) {
    auto* fe = &keep(*new FuncExpression(sym("getf"), params({&param(getSimpleType(T_INT), v("i"))})));
    expectFatal([&] { fe->canonicalize(*cs, 0, nullptr); }, "cannot convert the declaration of getf");
    // Through a typedef of the function type the shape is consistent: the
    // typedef takes the procedure form (and stays a typedef), the function
    // returning pointers to it keeps its result.
    auto* ft = &keep(*new FuncExpression(sym("ftype"), params({&param(getSimpleType(T_DOUBLE), u())})));
    ft->canonicalize(*cs, 0, nullptr);
    EXPECT_TRUE(ft->isProcConverted());
    EXPECT_TRUE(Type::isTypedef(ft->getType(0)));
    auto* pf = &keep(*new FuncExpression(sym("pickf"), params({&param(getSimpleType(T_INT), v("i"))})));
    pf->canonicalize(*cs, 0, nullptr);
    EXPECT_FALSE(pf->isProcConverted());
}

TEST_F(FuncTest, NameOnlyAndCopies) {
    auto* fe = &keep(*new FuncExpression(sym("f"), params({&param(getSimpleType(T_DOUBLE), u())})));
    fe->setNameOnly();
    EXPECT_EQ(norm(text(*fe)), "f");
    auto* copy = &keep(*static_cast<FuncExpression*>(fe->copy()));
    EXPECT_EQ(copy->nameOnly, 0);
    EXPECT_EQ(norm(text(*copy)), "f(DERIV_TYPE u)");
    EXPECT_EQ(text(keep(*new FuncExpression(*new DerefExpression(v("fp")), Expression::nil))), "(*fp)()");
}

} // namespace
