// Expressions on small hand-built trees over a database that c2pdb writes
// from a few C declarations: deep copy, types and activity, the C writer
// with its parentheses and value wrapper, canonicalization (hoisting,
// short-circuit operators, conditionals, casts, subscripts), initializer
// lists and the OXR export of active assignments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/project.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/IfExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"
#include "translator/ast/TranslationUnit.h"

using namespace treetest;

namespace {

// Builds small expression trees over the symbols of this C program, runs one operation on each,
// such as writing, copying, canonicalizing or exporting, and compares the result with expected
// text, types or node addresses. Nodes come from the heap through the fixture's small factories; a
// root is either handed to keep() or becomes part of a statement in the list of a Canon. Canon
// supplies what canonicalization needs around an expression: a scope, a current statement and a
// list that receives hoisted statements. The expected strings are compared character by character,
// so spacing, the numbering of var_ temporaries and the order of exported handles are part of what
// is fixed here.
const char* kSource = R"(struct pt { double v; int n; };
struct mix { int c; double w; };
double x, y, z;
int i, j, k, n;
double a[10];
double m[2][3];
double *p;
double **pp;
int *pi;
struct pt s;
struct pt *ps;
struct mix mx;
int ia[4];
)";

// The factories return references to new heap nodes, and each var() call makes another node even
// for the same name. A test that later compares addresses or changes flags must therefore hold on
// to the reference it was given.
class ExprTest : public DatabaseTreeTest<ExprTest> {
public:
    static TestDatabase database() { return {"tavo_expr", "e", kSource}; }
    static void prepare() {}

protected:
    static VarExpression& var(const char* name) { return *new VarExpression(sym(name)); }
    static DbType* dbl() { return getSimpleType(T_DOUBLE); }
    static DbType* intT() { return getSimpleType(T_INT); }
    static ConstExpression& num(const char* t, DbType* type) {
        return *new ConstExpression(OXRString(t), type);
    }
    // Takes the operator between its operands so that nested calls read like the C expression,
    // while the constructor wants it third. The null type means none is stored, so the node
    // reports the type of its left operand.
    static BinaryOpExpression& bin(Expression& l, int op, Expression& r) {
        return *new BinaryOpExpression(l, r, op, nullptr);
    }
    static ListExpression& list(Expression& a) { return *new ListExpression(a, LIST_OWNS_ELEMENTS); }
    // The second element is appended after construction, which gives the order a, b. In a comma
    // expression b is then the value and a is evaluated for its effects.
    static ListExpression& list(Expression& a, Expression& b) {
        auto& l = *new ListExpression(a, LIST_OWNS_ELEMENTS);
        l.addLastExpr(b);
        return l;
    }
    // Builds an access with one subscript. The element type is passed in rather than taken from
    // the array symbol, so the caller must give double for an access that is to count as active.
    static ArrayExpression& elem(const char* name, Expression& sub, DbType* t) {
        return *new ArrayExpression(var(name), list(sub), t);
    }

    // The statement list as the C writer writes it at level 0, no braces.
    static std::string written(DeclarationList& l) {
        // open_memstream sets mem and size when the stream is flushed or closed. Until then they
        // need not describe what was written, which is why the flush comes before the string is
        // built.
        char* mem = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&mem, &size);
        Unparser writer;
        Unparser::attach(f);
        UnparseState us;
        us.unparseFlags = UNPARSE_NO_BRACES;
        l.unparse(nullptr, us);
        fflush(f);
        std::string r(mem, size);
        // The output stream is set through a static call and so outlives the local writer.
        // Detaching before fclose leaves no pointer to a closed stream behind, and the buffer is
        // freed last because the stream uses it until it is closed.
        Unparser::attach(nullptr);
        fclose(f);
        free(mem);
        return r;
    }

    // Renders the exported tree without releasing it; the caller still has to call tfree on it.
    static std::string oxrText(OXR* n) {
        std::ostringstream s;
        n->OXR2Text(s, 10);
        return s.str();
    }
};

// One statement `e;` being canonicalized with the value-used bit `flags`;
// the hoisted statements land before it in `body`.
struct Canon {
    // The order of these members matters: cs is constructed from unit, so unit must come first.
    // Destruction runs the other way round and takes body and cs down before unit.
    TranslationUnit unit;
    CanonicalState cs{unit};
    DeclarationList body{LIST_OWNS_ELEMENTS};
    // Once added, the statement belongs to body, which owns its elements. Tests that call
    // something other than canonicalize set this member themselves.
    ExpressionStatement* stmt = nullptr;

    // The temporaries' declarations and the split-off initializations
    // stay in the state's lists, which only refer to them.
    ~Canon() {
        // Collects the declarations from both state lists so that they are released together with
        // the trees in body. getDecl returns null past the last entry, which ends the inner loop.
        std::vector<Node*> made;
        for (DeclarationList* l : {&cs.tempDecls, &cs.initStmts})
            for (int i = 0; Declaration* d = l->getDecl(i); i++) made.push_back(d);
        releaseTrees(made, {&body});
    }

    // The statement has to be in body, and body has to be the open scope, before canonicalization
    // starts, because hoisted statements are inserted in front of the current one. The result may
    // be a different node from e and is stored back into the statement. The caller gets a pointer
    // to a node the statement holds, so it must not pass it to keep().
    Expression* run(Expression& e, int flags) {
        stmt = new ExpressionStatement(e);
        body.add(*stmt);
        cs.pushScope(body);
        cs.setCurDecl(*stmt);
        Expression* r = e.canonicalize(cs, flags, nullptr);
        stmt->expr = r;
        cs.popScope();
        return r;
    }
};

TEST_F(ExprTest, WriterParenthesizesByPrecedenceAndAssociativity) {
    Expression& iv = var("i");
    // Spacing carries meaning in the table. Prefix operators other than the dereference start with
    // a blank, so a double minus gives " - -i" and the two signs cannot merge into a decrement.
    // Postfix binds tighter than the star, hence "(*pi)++" for incrementing the target and "*pi++"
    // for incrementing the pointer. A list prints as "i, j" on its own, in parentheses as an
    // operand, and as "[i][j]" when it holds subscripts.
    struct Case {
        Expression* e;
        const char* want;
    } cases[] = {
        {&bin(bin(var("i"), SUB_T, var("j")), SUB_T, var("k")), "(i - j) - k"},
        {&bin(var("i"), SUB_T, bin(var("j"), SUB_T, var("k"))), "i - (j - k)"},
        // Groupings compilers ask to see enclosed, whatever precedence says.
        {&bin(bin(var("i"), LT_T, var("j")), EQ_T, var("k")), "(i < j) == k"},
        {&bin(var("i"), OPC_LOGICAL_OR, bin(var("j"), OPC_LOGICAL_AND, var("k"))), "i || (j && k)"},
        {&bin(bin(var("i"), OPC_BIT_AND, var("j")), OPC_BIT_OR, var("k")), "(i & j) | k"},
        {&bin(var("i"), OPC_BIT_XOR, bin(var("j"), OPC_BIT_AND, var("k"))), "i ^ (j & k)"},
        {&bin(bin(var("i"), ADD_T, var("j")), OPC_SHIFT_LEFT, var("k")), "(i + j) << k"},
        {&bin(var("i"), OPC_BIT_AND, bin(var("j"), NQ_T, var("k"))), "i & (j != k)"},
        {&bin(*new UnaryOpExpression(iv, NOT_T, nullptr), EQ_T, var("k")), "( !i) == k"},
        {&bin(bin(var("i"), OPC_MODULO, var("j")), MUL_T, var("k")), "(i % j) * k"},
        {&bin(var("i"), OPC_BIT_OR, bin(var("j"), OPC_BIT_XOR, var("k"))), "i | (j ^ k)"},
        // and the others bare.
        {&bin(bin(var("i"), MUL_T, var("j")), OPC_BIT_OR, var("k")), "i * j | k"},
        {&bin(bin(var("i"), OPC_BIT_OR, var("j")), OPC_LOGICAL_OR, var("k")), "i | j || k"},
        {&bin(bin(var("i"), MUL_T, var("j")), OPC_SHIFT_RIGHT, var("k")), "i * j >> k"},
        {&bin(bin(var("i"), EQ_T, var("j")), LT_T, var("k")), "(i == j) < k"},
        {&bin(bin(var("i"), ADD_T, var("j")), MUL_T, var("k")), "(i + j) * k"},
        {&bin(var("i"), ADD_T, bin(var("j"), MUL_T, var("k"))), "i + j * k"},
        {&bin(var("i"), OPC_MODULO, var("j")), "i % j"},
        {&bin(var("i"), DIV_T, bin(var("j"), MUL_T, var("k"))), "i / (j * k)"},
        {&bin(var("i"), OPC_SHIFT_LEFT, bin(var("j"), LT_T, var("k"))), "i << (j < k)"},
        {&bin(bin(var("i"), OPC_SHIFT_LEFT, var("j")), GE_T, var("k")), "i << j >= k"},
        {&bin(var("i"), OPC_LOGICAL_AND, bin(var("j"), OPC_LOGICAL_OR, var("k"))), "i && (j || k)"},
        {new UnaryOpExpression(bin(var("i"), ADD_T, var("j")), MINUS_T, nullptr), " -(i + j)"},
        {&bin(*new UnaryOpExpression(iv, MINUS_T, nullptr), MUL_T, var("k")), " -i * k"},
        {&bin(var("i"), OPC_LOGICAL_OR, var("j")), "i || j"},
        {new UnaryOpExpression(*new UnaryOpExpression(iv, MINUS_T, nullptr), MINUS_T, nullptr), " - -i"},
        {&bin(var("i"), MUL_T, list(var("j"), var("k"))), "i * (j, k)"},
        {&bin(*new IfExpression(var("k"), var("i"), var("j")), ADD_T, var("n")), "(k? i : j) + n"},
        {new IfExpression(var("k"), *new IfExpression(var("n"), var("i"), var("j")), var("j")),
         "k? (n? i : j) : j"},
        {new StepExpression(var("i"), OPC_POST_INCREMENT), "i++"},
        {new StepExpression(var("i"), OPC_PRE_DECREMENT), " --i"},
        {new StepExpression(*new DerefExpression(var("pi")), OPC_POST_INCREMENT), "(*pi)++"},
        {new DerefExpression(*new StepExpression(var("pi"), OPC_POST_INCREMENT)), "*pi++"},
        {new StepExpression(*new DerefExpression(var("pi")), OPC_PRE_INCREMENT), " ++*pi"},
        {new StepExpression(elem("ia", var("i"), intT()), OPC_POST_DECREMENT), "ia[i]--"},
        {new SizeofExpression(*new CastExpression(var("i"), intT())), " sizeof ((int )i)"},
        {&list(var("i"), var("j")), "i, j"},
        {new ArrayExpression(var("ia"), list(var("i"), var("j")), intT()), "ia[i][j]"},
        {new ArrayExpression(var("ia"), Expression::nil, intT()), "ia"},
        {new ArrayExpression(*new DerefExpression(var("pp")), list(var("i")), dbl()), "DERIV_val((*pp)[i])"},
        {new StringExpression(sym("x")), "\"x\""},
    };
    for (auto& c : cases) EXPECT_EQ(text(keep(*c.e)), c.want);
}

TEST_F(ExprTest, ValueWrapperOnActiveValuesOnly) {
    // One node goes through three states: wrapped, bare as a declarator, and bare because of its
    // flag. The flag is set last since it would hide the first result.
    VarExpression& x = keep(var("x"));
    EXPECT_EQ(text(x), "DERIV_val(x)");
    // A declaration has to introduce x itself, not an access to its value, so the declarator
    // context drops the wrapper.
    EXPECT_EQ(text(x, UNPARSE_DECLARATOR_LIST), "x");
    // The flag belongs to this node and not to the symbol: the next var("x") is written with the
    // wrapper again.
    x.setFlag(NODE_NO_VALUE_WRAP);
    EXPECT_EQ(text(x), "x");

    // Operands of an operator are never declarator names.
    EXPECT_EQ(text(keep(bin(var("x"), MUL_T, num("2.0", dbl()))), UNPARSE_DECLARATOR_LIST),
              "DERIV_val(x) * 2.0");
    VarExpression& ix = keep(var("x"));
    // Inactivity is also a property of the single node. The variable is still declared double, yet
    // this use of it is written bare.
    ix.setInactive();
    EXPECT_EQ(text(ix), "x");

    ArrayExpression& ai = keep(elem("a", var("i"), dbl()));
    EXPECT_EQ(text(ai), "DERIV_val(a[i])");
    EXPECT_EQ(text(ai, UNPARSE_DECLARATOR_LIST), "a[i]");

    // A parameter passed by address, in every context.
    DbSymbol* t = buildSymbol(OXRString("t"), VARIABLE_SYMB, dbl());
    // The star comes from the flag on the symbol, so both nodes made from t below show it. The
    // wrapper goes around the star, and the declarator context removes the wrapper but keeps the
    // star.
    setPdbFlag(t, SYM_BY_REFERENCE);
    EXPECT_EQ(text(keep(*new VarExpression(t))), "DERIV_val(*t)");
    EXPECT_EQ(text(keep(*new VarExpression(t)), UNPARSE_DECLARATOR_LIST), "*t");

    // Address-of writes its operand bare, so the pointer refers to the object x as a whole. The
    // dereference below is itself the active value and is wrapped from outside.
    EXPECT_EQ(text(keep(*new AddressExpression(var("x")))), " &x");
    EXPECT_EQ(text(keep(*new DerefExpression(var("p")))), "DERIV_val(*p)");
    // The suffix given to the node replaces val in the macro name. The operand inside is bare, as
    // a wrapper within a wrapper would apply the access twice.
    EXPECT_EQ(text(keep(*new DerivExpression(var("x"), OXRString("grad")))), "DERIV_grad(x)");
    EXPECT_EQ(text(keep(*new ValExpression(var("x")))), "DERIV_val(x)");

    // Members: the whole access is wrapped, the member written bare; a
    // structure is never wrapped, even with active members.
    setPdbFlag(sym("pt"), SYM_ACTIVE_STRUCT);
    // The last constructor argument selects the access: 1 writes a dot, 0 writes an arrow.
    // Wrapping follows the type of the member, so the double v is wrapped and the int n is not.
    EXPECT_EQ(text(keep(*new MemberExpression(var("s"), var("v"), 1))), "DERIV_val(s.v)");
    EXPECT_EQ(text(keep(*new MemberExpression(var("ps"), var("n"), 0))), "ps->n");
    EXPECT_EQ(text(keep(*new MemberExpression(*new ArrayExpression(var("ps"), list(var("i")), nullptr),
                                              var("v"), 1))),
              "DERIV_val((ps[i]).v)");
    // The flag sits on the structure's symbol and not on a node of this test, so it would stay set
    // after these trees are gone and could change what is written for later uses of pt.
    clearPdbFlag(sym("pt"), SYM_ACTIVE_STRUCT);

    // sizeof measures the object as declared; a type is parenthesized.
    EXPECT_EQ(text(keep(*new SizeofExpression(elem("a", num("0", intT()), dbl())))), " sizeof a[0]");
    EXPECT_EQ(text(keep(*new SizeofExpression(var("x")))), " sizeof x");
    EXPECT_EQ(text(keep(*new SizeofExpression(*new TypeExpression(intT())))), " sizeof (int )");
}

TEST_F(ExprTest, ConstantWithoutTextIsAModuleError) {
    // The cast selects the constructor that takes a type and leaves the value text unset. The
    // literal 0 further down selects the one that takes an int, which does set a text.
    ConstExpression& c = keep(*new ConstExpression(static_cast<DbType*>(nullptr)));
    // fatal() reports on standard output.
    expectFatal([&] { text(c); }, "Module error: constant without value text");
    EXPECT_EQ(text(keep(*new ConstExpression(0))), "0");
}

TEST_F(ExprTest, TypesAndActivity) {
    // Comparing pointers works because getSimpleType returns the same object for the same simple
    // type on each call.
    EXPECT_EQ(ConstExpression(0).getType(0), intT());
    // With a null type the constant falls back to int, so getType does not return null here.
    EXPECT_EQ(ConstExpression(OXRString("7"), nullptr).getType(0), intT());
    EXPECT_TRUE(ConstExpression(OXRString("1.5"), dbl()).isActive());

    // A variable known by name alone has no symbol to take a type from. It reports void, and as
    // void is not floating it cannot be active.
    VarExpression named(OXRString("q"), nullptr);
    EXPECT_TRUE(Type::isType(named.getType(0), T_VOID));
    EXPECT_FALSE(named.isFloat());
    EXPECT_FALSE(named.isActive());

    // setActive makes an int expression an active double; the copy takes
    // the symbol's type again but keeps the flags.
    VarExpression& iv = keep(var("i"));
    iv.setInactive();
    iv.setFlag(NODE_NO_VALUE_WRAP);
    iv.setActive();
    EXPECT_TRUE(iv.isActive());
    EXPECT_EQ(iv.getType(0), dbl());
    // The copy is an int again because i is declared int, and an int is not active although the
    // original node now is. Code that relies on setActive has to repeat it on a copy.
    auto* ic = &keep(*static_cast<VarExpression*>(iv.copy()));
    EXPECT_FALSE(ic->isActive());
    EXPECT_TRUE(ic->isFlag(NODE_NO_VALUE_WRAP));

    // Operators: inactive only when every operand is; a binary without
    // stored type has its left operand's type.
    VarExpression& xi = var("x");
    xi.setInactive();
    EXPECT_TRUE(keep(bin(xi, MUL_T, var("y"))).isActive());
    VarExpression& xi2 = var("x");
    xi2.setInactive();
    VarExpression& ii = var("i");
    ii.setInactive();
    // The stored type of xi2 is still double, so the result follows from the activity of the
    // operands and not from their types.
    EXPECT_FALSE(keep(bin(xi2, MUL_T, ii)).isActive());
    // An operator without a stored type does not apply C's conversions: i + x reports int here
    // although C computes a double. The conditional below does convert.
    EXPECT_EQ(keep(bin(var("i"), ADD_T, var("x"))).getType(0), intT());

    // A step keeps the operand's type of its construction.
    VarExpression& sv = keep(var("x"));
    // The type is taken when the step is built. Changing the operand to int afterwards leaves the
    // step a double.
    StepExpression st(sv, OPC_POST_INCREMENT);
    sv.setType(intT());
    EXPECT_TRUE(Type::isType(st.getType(0), T_DOUBLE));

    // The conditional takes C's arithmetic conversion of its branches.
    EXPECT_TRUE(keep(*new IfExpression(var("k"), num("0", intT()), var("x"))).isActive());
    EXPECT_TRUE(
        Type::isType(keep(*new IfExpression(var("k"), num("0", intT()), var("x"))).getType(0), T_DOUBLE));
    EXPECT_FALSE(keep(*new IfExpression(var("k"), var("i"), var("j"))).isActive());
    // A literal zero beside a pointer takes the pointer's type, as a null pointer constant does in
    // C.
    EXPECT_EQ(keep(*new IfExpression(var("k"), num("0", intT()), var("p"))).getType(0), sym("p")->type());

    // Dereference and address-of: the pointed type, a pointer; nothing
    // without an operand type; a dereference of an inactive pointer is
    // inactive.
    EXPECT_TRUE(Type::isType(keep(*new DerefExpression(var("p"))).getType(0), T_DOUBLE));
    EXPECT_TRUE(Type::isType(keep(*new AddressExpression(var("x"))).getType(0), T_POINTER));
    VarExpression& untyped = keep(*new VarExpression(static_cast<DbSymbol*>(nullptr)));
    // Without a symbol the operand has no type, and both operators pass the null on. A caller of
    // getType has to be ready for it.
    EXPECT_EQ(DerefExpression(untyped).getType(0), nullptr);
    EXPECT_EQ(AddressExpression(untyped).getType(0), nullptr);
    VarExpression& pi = keep(var("p"));
    pi.setInactive();
    EXPECT_FALSE(DerefExpression(pi).isActive());

    // Casts are inactive when the operand is not floating; sizeof never
    // active.
    EXPECT_FALSE(keep(*new CastExpression(var("i"), dbl())).isActive());
    EXPECT_TRUE(keep(*new CastExpression(var("x"), dbl())).isActive());
    EXPECT_FALSE(keep(*new SizeofExpression(var("x"))).isActive());

    // Lists: type of the last element, variable of the first.
    ListExpression& l = keep(list(var("i"), var("x")));
    EXPECT_TRUE(l.isActive());
    // The search returns the node held in the list itself, here the one for i, and not the active
    // x that determines the type.
    EXPECT_EQ(l.findVar(), &l.get(0));
    // An empty list has no last element to ask, so its type is null, it is inactive and it writes
    // as nothing.
    ListExpression empty(LIST_OWNS_ELEMENTS);
    EXPECT_EQ(empty.getType(0), nullptr);
    EXPECT_FALSE(empty.isActive());
    EXPECT_EQ(text(empty), "");
}

TEST_F(ExprTest, DeepCopyBuildsDistinctNodesWithTheSameText) {
    ArrayExpression& a2 = keep(*new ArrayExpression(var("m"), list(var("i"), var("j")), dbl()));
    auto* c = &keep(*static_cast<ArrayExpression*>(a2.copy()));
    EXPECT_NE(c->subscripts, a2.subscripts);
    // The array expression marks its list with this separator. If the copy lost it, the two
    // subscripts would come out joined by a comma instead of as [i][j].
    EXPECT_EQ(static_cast<ListExpression*>(c->subscripts)->separator, ']');
    EXPECT_EQ(text(*c), "DERIV_val(m[i][j])");
    auto* bare = &keep(
        *static_cast<ArrayExpression*>(keep(*new ArrayExpression(var("a"), Expression::nil, dbl())).copy()));
    // The nil expression stands for absent subscripts. Copying must keep it recognizable as null,
    // or the copy would no longer be written as a bare array name.
    EXPECT_TRUE(bare->subscripts->isNull());

    MemberExpression& mem = keep(*new MemberExpression(var("ps"), var("v"), 0));
    EXPECT_EQ(text(keep(*static_cast<Expression*>(mem.copy()))), "DERIV_val(ps->v)");

    IfExpression& ife = keep(*new IfExpression(var("k"), bin(var("x"), ADD_T, var("y")), var("z")));
    ife.setFlag(NODE_NO_VALUE_WRAP);
    auto* ic = &keep(*static_cast<IfExpression*>(ife.copy()));
    EXPECT_NE(ic->thenExpr, ife.thenExpr);
    // Looks two levels down: a copy that cloned the branch but shared the variable x below it
    // would pass the check before this one and fail here.
    EXPECT_NE(static_cast<BinaryOpExpression*>(ic->thenExpr)->lhs,
              static_cast<BinaryOpExpression*>(ife.thenExpr)->lhs);
    EXPECT_EQ(text(*ic), text(ife));

    // A list search for a copy of an element does not find the element.
    ListExpression& l = keep(list(var("i"), var("j")));
    // Elements are matched by address. The copy reads the same as the first element, but removing
    // it finds nothing and the count stays at 2.
    Expression& copyOfFirst = keep(copyExpr(l.get(0)));
    l.remove(copyOfFirst);
    EXPECT_EQ(l.getCount(), 2);
    EXPECT_TRUE(copyExpr(Expression::nil).isNull());
}

TEST_F(ExprTest, ListEditing) {
    VarExpression& i1 = keep(var("i"));
    VarExpression& j1 = keep(var("j"));
    ListExpression& l = keep(list(i1));
    // Replacing an element by itself must neither drop it nor append a second entry.
    l.replace(i1, i1);
    EXPECT_EQ(l.getCount(), 1);
    l.replace(j1, keep(*new VarExpression(sym("k")))); // absent: appended
    EXPECT_EQ(text(l), "i, j");
    VarExpression& n1 = keep(var("n"));
    // The first argument is the new element and the second the one to be replaced. The list goes
    // from i, j to n, j, with n in the position of i. i1 leaves the list but is not destroyed, as
    // the uses further down need it.
    l.replace(n1, i1);
    EXPECT_EQ(text(l), "n, j");
    // An index past the end yields the null expression and not a null pointer, which get() could
    // not return as a reference.
    EXPECT_TRUE(l.get(5).isNull());
    // Elements come off in list order and detachHead returns the very nodes that were put in. On
    // the emptied list it gives the null expression, so a loop can stop on isNull.
    EXPECT_EQ(&l.detachHead(), &n1);
    EXPECT_EQ(&l.detachHead(), &j1);
    EXPECT_TRUE(l.detachHead().isNull());

    // A reference list leaves its elements alive.
    {
        ListExpression refs(LIST_OF_REFERENCES);
        refs.addLastExpr(i1);
    }
    EXPECT_EQ(text(i1), "i");
}

TEST_F(ExprTest, RemoveDeadcodeKeepsNestedSideEffects) {
    ListExpression& l = keep(list(*new AssignExpression(var("i"), num("0", intT())), var("j")));
    // The increment is hidden in the right operand of an addition that has no effect of its own.
    // The search for side effects must go below the top operator, and it then keeps the element
    // whole. The plain j before it changes nothing and is dropped.
    l.addLastExpr(bin(var("k"), ADD_T, *new StepExpression(var("n"), OPC_POST_INCREMENT)));
    l.removeDeadcode();
    EXPECT_EQ(text(l), "i = 0, k + n++");
}

TEST_F(ExprTest, HoistingIntoTemporaries) {
    { // Default canonicalization: in place when the value is not used.
        Canon c;
        StepExpression& st = *new StepExpression(var("i"), OPC_POST_INCREMENT);
        // Flags of 0 say that nobody reads the value, so i++ can stay as the statement and the
        // same node comes back.
        EXPECT_EQ(c.run(st, 0), &st);
        EXPECT_EQ(written(c.body), "i++;\n");
    }
    { // With the value used: one statement before, a copy of the temporary.
        Canon c;
        // The flag 1 asks for a value. The increment moves into an assignment in front, and the
        // statement is left with a reference to var_0, which holds the value i had before the
        // step.
        Expression* r = c.run(*new StepExpression(var("i"), OPC_POST_INCREMENT), 1);
        EXPECT_EQ(text(*r), "var_0");
        EXPECT_EQ(written(c.body), "var_0 = i++;\nvar_0;\n");
    }
    { // pull with a target makes no temporary.
        Canon c;
        // Sets up by hand what run() does, because pull is called directly and its result is not
        // stored back into the statement. The statement therefore keeps its j.
        c.stmt = new ExpressionStatement(var("j"));
        c.body.add(*c.stmt);
        c.cs.pushScope(c.body);
        c.cs.setCurDecl(*c.stmt);
        VarExpression& target = var("k");
        Expression* r = (new StepExpression(var("i"), OPC_POST_INCREMENT))->pull(c.cs, &target);
        // Nothing else holds the returned node, so it is handed to the fixture. It is a separate
        // copy since the target itself now stands on the left of the inserted assignment.
        keep(*r);
        c.cs.popScope();
        EXPECT_NE(r, &target);
        EXPECT_EQ(text(*r), "k");
        EXPECT_EQ(written(c.body), "k = i++;\nj;\n");
        EXPECT_EQ(c.cs.tempDecls.count(), 0);
    }
    { // Subscripts are evaluated once, before the statement.
        Canon c;
        ArrayExpression& acc = elem("a", *new StepExpression(var("i"), OPC_POST_INCREMENT), dbl());
        // The assignment must keep an access as its target, so the access stays in place and its
        // subscript alone moves out. i++ is then done before the store.
        c.run(*new AssignExpression(acc, var("x")), 0);
        EXPECT_EQ(written(c.body), "var_0 = i++;\nDERIV_val(a[var_0]) = DERIV_val(x);\n");
    }
    { // ... also in the target of a compound assignment.
        Canon c;
        ArrayExpression& acc = elem("ia", *new StepExpression(var("i"), OPC_POST_INCREMENT), intT());
        // The compound form is expanded and the access is written twice. With i++ left in the
        // subscript it would run twice and read and write different elements; var_0 makes both
        // accesses name the same one.
        c.run(*new OpAssignExpression(acc, var("j"), ADD_T), 0);
        EXPECT_EQ(written(c.body), "var_0 = i++;\nia[var_0] = ia[var_0] + j;\n");
    }
    { // A comma operand runs its leading elements before the statement.
        Canon c;
        ListExpression& comma = list(*new AssignExpression(var("j"), num("1", intT())), var("k"));
        // Inserted at the front, which gives the list n++, j = 1, k. The first two become
        // statements in that order and k is left as the operand.
        comma.addFirstExpr(*new StepExpression(var("n"), OPC_POST_INCREMENT));
        c.run(*new AssignExpression(var("i"), bin(var("i"), MUL_T, comma)), 0);
        EXPECT_EQ(written(c.body), "n++;\nj = 1;\ni = i * k;\n");
    }
    { // sizeof operands are not evaluated and stay.
        Canon c;
        // C does not evaluate i++ under sizeof, so moving it into a statement would add an
        // increment the program never makes. The second blank in the expected text belongs to the
        // sizeof operator.
        c.run(*new AssignExpression(var("n"),
                                    *new SizeofExpression(*new StepExpression(var("i"), OPC_POST_INCREMENT))),
              0);
        EXPECT_EQ(written(c.body), "n =  sizeof i++;\n");
    }
}

TEST_F(ExprTest, CastsDisappearOrAreHoisted) {
    { // An active cast of a floating value disappears.
        Canon c;
        VarExpression& x = var("x");
        // The operand node itself is returned although the value is used, so no temporary is
        // needed and none is declared.
        EXPECT_EQ(c.run(*new CastExpression(x, dbl()), 1), &x);
        EXPECT_EQ(c.cs.tempDecls.count(), 0);
    }
    { // A cast of an int is inactive and hoisted into an inactive double
        // temporary.
        Canon c;
        // The temporary is written without the wrapper because the cast value has no derivative.
        // Only the operands y and x, being active, are wrapped.
        c.run(*new AssignExpression(var("y"), bin(*new CastExpression(var("i"), dbl()), MUL_T, var("x"))), 0);
        EXPECT_EQ(written(c.body), "var_0 = (double )i;\nDERIV_val(y) = var_0 * DERIV_val(x);\n");
    }
    { // A cast to int of an active value stays a cast, in an int temporary.
        Canon c;
        // The conversion cuts off the fraction and cannot be dropped: with x at 2.7 the temporary
        // and then n become 2.
        c.run(*new AssignExpression(var("n"), *new CastExpression(var("x"), intT())), 0);
        EXPECT_EQ(written(c.body), "var_0 = (int )DERIV_val(x);\nn = var_0;\n");
    }
}

TEST_F(ExprTest, ShortCircuitRightOperandHoistsUnderItsCondition) {
    { // Nothing hoisted: the form stays and no temporary is made.
        Canon c;
        // Both operands are plain variables, so evaluating them has no side effects to guard and
        // the operator can stay as it is.
        c.run(*new AssignExpression(var("n"), bin(var("i"), OPC_LOGICAL_AND, var("j"))), 0);
        EXPECT_EQ(written(c.body), "n = i && j;\n");
        EXPECT_EQ(c.cs.tempDecls.count(), 0);
    }
    {
        Canon c;
        c.run(*new AssignExpression(
                  var("n"), bin(var("i"), OPC_LOGICAL_OR, *new StepExpression(var("j"), OPC_POST_INCREMENT))),
              0);
        // With i at 0 and j at 5 the else branch sets var_0 to 5, j to 6 and var_1 to 1, so n
        // becomes 1. The comparison with 0 is needed because the operator yields 0 or 1 and not
        // the operand's value. With i nonzero j++ is skipped.
        EXPECT_EQ(written(c.body),
                  "if (i) {\n    var_1 = 1;\n}\nelse {\n    var_0 = j++;\n    var_1 = var_0 != 0;\n}\n"
                  "n = var_1;\n");
    }
    { // Two hoisted statements keep their order, the test comes last.
        Canon c;
        Expression& inner = *new StepExpression(var("j"), OPC_POST_INCREMENT);
        // The subscript has its own side effect, so this operand needs two hoisted statements and
        // the second reads the temporary set by the first.
        ArrayExpression& acc = elem("ia", inner, intT());
        c.run(*new AssignExpression(
                  var("n"), bin(var("i"), OPC_LOGICAL_AND, *new StepExpression(acc, OPC_PRE_INCREMENT))),
              0);
        // With i at 0 the else branch gives var_2 the value 0, and neither j nor an element of ia
        // changes. Placed before the if, both increments would run regardless of i.
        EXPECT_EQ(written(c.body),
                  "if (i) {\n    var_0 = j++;\n    var_1 =  ++ia[var_0];\n    var_2 = var_1 != 0;\n}\n"
                  "else {\n    var_2 = 0;\n}\nn = var_2;\n");
    }
}

TEST_F(ExprTest, ConditionalsBecomeIfStatementsOverATemporary) {
    { // Inactive with plain branches: unchanged, even with side effects
        // whose value is not used.
        Canon c;
        // At statement level the value is discarded, and the conditional itself already runs i++
        // only if k is nonzero, so nothing has to move.
        c.run(*new IfExpression(var("k"), *new StepExpression(var("i"), OPC_POST_INCREMENT), var("j")), 0);
        EXPECT_EQ(written(c.body), "k? i++ : j;\n");
    }
    { // k ? 0 : x keeps the fraction: a double temporary.
        Canon c;
        // Were the temporary typed after the first branch it would be an int, and an x of 0.5
        // would be stored as 0. Taking the common type of both branches makes it an active double.
        c.run(*new AssignExpression(var("y"), *new IfExpression(var("k"), num("0", intT()), var("x"))), 0);
        EXPECT_EQ(written(c.body),
                  "if (k) {\n    DERIV_val(var_0) = 0;\n}\nelse {\n    DERIV_val(var_0) = DERIV_val(x);\n}\n"
                  "DERIV_val(y) = DERIV_val(var_0);\n");
        // Both branches store into the same temporary, so one declaration serves the conditional.
        ASSERT_EQ(c.cs.tempDecls.count(), 1);
    }
    { // An assignment branch writes its variable only when it is taken.
        Canon c;
        // With k at 0 the variable z must keep its old value, so its assignment goes inside the
        // branch. After it the result is read back from z, as the value of an assignment is that
        // of its left side.
        c.run(*new AssignExpression(
                  var("y"), *new IfExpression(var("k"), *new AssignExpression(var("z"), var("x")), var("x"))),
              0);
        EXPECT_EQ(written(c.body),
                  "if (k) {\n    DERIV_val(z) = DERIV_val(x);\n    DERIV_val(var_0) = DERIV_val(z);\n}\n"
                  "else {\n    DERIV_val(var_0) = DERIV_val(x);\n}\nDERIV_val(y) = DERIV_val(var_0);\n");
    }
    { // An inactive conditional whose branch hoists keeps it under the
        // condition.
        Canon c;
        // The value is used this time, so i++ is pulled out, unlike in the first block. var_0
        // takes the old value of i inside the branch and var_1 carries the result of whichever
        // branch ran.
        c.run(*new AssignExpression(
                  var("n"),
                  *new IfExpression(var("k"), *new StepExpression(var("i"), OPC_POST_INCREMENT), var("j"))),
              0);
        EXPECT_EQ(
            written(c.body),
            "if (k) {\n    var_0 = i++;\n    var_1 = var_0;\n}\nelse {\n    var_1 = j;\n}\nn = var_1;\n");
    }
}

TEST_F(ExprTest, InitializerListsWrapFloatingTargets) {
    { // Without a target type only the active constants are wrapped.
        ListExpression& l = list(num("1.0", dbl()), var("x"));
        l.addLastExpr(num("2", intT()));
        InitListExpression il(l);
        // With no target type each element is judged by itself: 1.0 is an active constant, x is
        // not a constant, and 2 is an int.
        il.wrapElements(nullptr);
        EXPECT_EQ(text(il), "{\n_FLOAT_INITIALIZER_(1.0), DERIV_val(x), 2\n}");
        // The list is a local object and not a heap node, so it goes in the second argument, as
        // the body of Canon does.
        releaseTrees({}, {&il});
    }
    { // With the declared type: every floating element, whatever its own
        // type; minus over a constant counts as a constant.
        ListExpression& l =
            list(num("1", intT()), *new UnaryOpExpression(num("2.0", dbl()), MINUS_T, nullptr));
        InitListExpression il(l);
        EXPECT_TRUE(il.isConstantList());
        // The return value counts the wrapped elements. Both are counted because the array holds
        // doubles, including the 1 that is an int constant on its own.
        EXPECT_EQ(il.wrapElements(sym("a")->type()), 2);
        EXPECT_EQ(text(il), "{\n_FLOAT_INITIALIZER_(1), _FLOAT_INITIALIZER_( -2.0)\n}");
        releaseTrees({}, {&il});
    }
    { // Nested lists of a two-dimensional array, and structures by field.
        InitListExpression& row0 = *new InitListExpression(list(num("1", intT()), num("2", intT())));
        InitListExpression il(list(row0));
        // Each inner list is matched with the row type, so the two ints of the row are wrapped.
        // The array has room for more, but elements that are not given do not count.
        EXPECT_EQ(il.wrapElements(sym("m")->type()), 2);
        InitListExpression st(list(num("3", intT()), num("4", intT())));
        // Fields are taken in declaration order: 3 goes to the int c and stays bare, 4 goes to the
        // double w and is wrapped, which makes the count 1.
        EXPECT_EQ(st.wrapElements(sym("mx")->type()), 1);
        EXPECT_EQ(text(st), "{\n3, _FLOAT_INITIALIZER_(4)\n}");
        releaseTrees({}, {&il, &st});
    }
}

TEST_F(ExprTest, InitializerListWithVariablesIsSplitIntoAssignments) {
    Canon c;
    VarExpression& target = keep(var("a"));
    InitListExpression& il =
        keep(*new InitListExpression(list(var("x"), bin(num("2.0", dbl()), MUL_T, var("y")))));
    EXPECT_FALSE(il.isConstantList());
    c.stmt = new ExpressionStatement(var("j"));
    c.body.add(*c.stmt);
    c.cs.pushScope(c.body);
    c.cs.setCurDecl(*c.stmt);
    // Returns the number of elements split off. Both qualify, as x is a variable and the product
    // contains y. The target supplies the name for the generated a[0] and a[1].
    EXPECT_EQ(il.splitNonConstant(target, sym("a")->type(), c.cs), 2);
    c.cs.popScope();
    // Joins the statement list and the state's list of initializations, so the checks below hold
    // wherever the assignments were put and in whatever order.
    std::string body = written(c.body) + written(c.cs.initStmts);
    EXPECT_NE(body.find("DERIV_val(a[0]) = DERIV_val(x);"), std::string::npos) << body;
    EXPECT_NE(body.find("DERIV_val(a[1]) = 2.0 * DERIV_val(y);"), std::string::npos) << body;
    // Zeros take the places of the removed elements. The initializer keeps its length and its
    // positions and now consists of constants.
    EXPECT_EQ(text(il), "{\n0, 0\n}");
}

TEST_F(ExprTest, ExportOfActiveAssignments) {
    // The exported tree keeps arithmetic on floating values as nested operators. Integer parts
    // such as i % 2, and a sizeof, collapse into one LOC_T leaf. The increment in the last case
    // also becomes such a leaf, with an added attribute for its side effect.
    struct Case {
        Expression* e;
        const char* want;
    } cases[] = {
        {new AssignExpression(var("y"), bin(var("x"), MUL_T, num("2.0", dbl()))),
         "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ MUL_T [ VAR_T [+ NAME_A = 2 +] "
         "[+ LINK_A = 2 +]  ] [ CONST_T [+ VALUE_A = 2.0 +]  ]  ]  ] "},
        {new AssignExpression(var("y"), bin(var("x"), MUL_T, bin(var("i"), OPC_MODULO, num("2", intT())))),
         "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ MUL_T [ VAR_T [+ NAME_A = 2 +] "
         "[+ LINK_A = 2 +]  ] [ LOC_T [+ NAME_A = 3 +] [+ LINK_A = 3 +]  ]  ]  ] "},
        {new AssignExpression(var("y"), *new UnaryOpExpression(elem("a", var("i"), dbl()), MINUS_T, nullptr)),
         "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ MINUS_T [ VAR_T [+ NAME_A = 2 +] "
         "[+ LINK_A = 2 +]  ]  ]  ] "},
        {new AssignExpression(var("y"), bin(var("x"), ADD_T, *new SizeofExpression(var("x")))),
         "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ ADD_T [ VAR_T [+ NAME_A = 2 +] "
         "[+ LINK_A = 2 +]  ] [ LOC_T [+ NAME_A = 3 +] [+ LINK_A = 3 +]  ]  ]  ] "},
        {new AssignExpression(var("y"),
                              *new ListExpression(*new StepExpression(var("i"), OPC_POST_INCREMENT), 0)),
         "[ ASSGN_T [ VAR_T [+ NAME_A = 1 +] [+ LINK_A = 1 +]  ] [ LIST_T [ LOC_T [+ NAME_A = 2 +] "
         "[+ LINK_A = 2 +] [+ SIDE_EFFECT_A = 0 +]  ]  ]  ] "},
    };
    for (auto& c : cases) {
        // Handles are numbered from 1 after a clear. Without it the numbers would continue from
        // the previous case and the expected texts would not match.
        HandleTable::clear();
        OXR* t = keep(*c.e).toOXR();
        EXPECT_EQ(oxrText(t), c.want);
        // The exported tree is separate from the expression it was made from, so it is released
        // here while the expression stays with the fixture.
        t->tfree();
    }
    // Handles name the exported nodes, never addresses.
    HandleTable::clear();
    VarExpression& y = var("y");
    DerefExpression& d = *new DerefExpression(var("p"));
    AssignExpression& as = keep(*new AssignExpression(y, d));
    // The handles are looked up after the exported tree has been freed: they lead to the
    // expressions, which keep() holds, and not to the nodes of that tree.
    as.toOXR()->tfree();
    EXPECT_EQ(HandleTable::find(1), &y);
    // The dereference takes a single handle as a whole. The pointer p inside gets none, which is
    // why 3 is unused.
    EXPECT_EQ(HandleTable::find(2), &d);
    EXPECT_EQ(HandleTable::find(3), nullptr);
}

// NAME_A / LINK_A of the exported leaves, in order.
void leafNames(OXR* n, std::string& out) {
    // Walks siblings in the loop and children by recursion, so the leaves come out in written
    // order, target first. A null start adds nothing, which ends the recursion below a leaf.
    for (; n; n = n->nextSibling()) {
        if (n->type() == VAR_T || n->type() == LOC_T)
            out += std::string(out.empty() ? "" : " ") + n->getAttr(NAME_A) + "/" + n->getAttr(LINK_A);
        leafNames(n->firstChild(), out);
    }
}

TEST_F(ExprTest, ExportNamesLeavesByTheirVariable) {
    auto sub = [](Expression& base, Expression& i, Expression& j) -> Expression& {
        return *new ArrayExpression(base, list(i, j), dbl());
    };
    auto member = [](const char* object, const char* m, int byValue) -> Expression& {
        return *new MemberExpression(var(object), var(m), byValue);
    };
    // In the expected text the number after the slash is the leaf's own handle, and the one before
    // it is the handle of the first leaf for the same variable. For y = y + x * x the target is
    // 1/1, the y on the right 1/2, and the two x are 3/3 and 3/4. Two accesses a[i++] read alike
    // but get different names, because the index changes between them.
    struct Case {
        const char* what;
        Expression* rhs; // of y = rhs
        const char* want;
    } cases[] = {
        {"the target and a square", &bin(var("y"), ADD_T, bin(var("x"), MUL_T, var("x"))), "1/1 1/2 3/3 3/4"},
        {"one subscript twice, another once",
         &bin(bin(elem("a", var("i"), dbl()), MUL_T, elem("a", var("i"), dbl())), ADD_T,
              elem("a", bin(var("i"), ADD_T, num("1", intT())), dbl())),
         "1/1 2/2 2/3 4/4"},
        {"other index variable", &bin(elem("a", var("i"), dbl()), MUL_T, elem("a", var("j"), dbl())),
         "1/1 2/2 3/3"},
        {"two subscripts, swapped",
         &bin(bin(sub(var("m"), var("i"), var("j")), MUL_T, sub(var("m"), var("i"), var("j"))), ADD_T,
              sub(var("m"), var("j"), var("i"))),
         "1/1 2/2 2/3 4/4"},
        {"members through a pointer and of an object",
         &bin(bin(member("ps", "v", 0), MUL_T, member("ps", "v", 0)), ADD_T, member("s", "v", 1)),
         "1/1 2/2 2/3 4/4"},
        {"dereference", &bin(*new DerefExpression(var("p")), MUL_T, *new DerefExpression(var("p"))),
         "1/1 2/2 2/3"},
        {"an increment in the subscript",
         &bin(elem("a", *new StepExpression(var("i"), OPC_POST_INCREMENT), dbl()), MUL_T,
              elem("a", *new StepExpression(var("i"), OPC_POST_INCREMENT), dbl())),
         "1/1 2/2 3/3"},
        {"an assignment in the subscript",
         &bin(elem("a", *new AssignExpression(var("i"), var("j")), dbl()), MUL_T,
              elem("a", *new AssignExpression(var("i"), var("j")), dbl())),
         "1/1 2/2 3/3"},
        {"a cast", &bin(*new CastExpression(var("x"), dbl()), MUL_T, *new CastExpression(var("x"), dbl())),
         "1/1 2/2 3/3"},
        // Integer-valued operators travel as opaque values, each its own.
        {"opaque values",
         &bin(bin(var("i"), OPC_MODULO, var("n")), MUL_T, bin(var("i"), OPC_MODULO, var("n"))),
         "1/1 2/2 3/3"},
    };
    for (auto& c : cases) {
        // Restarts the numbering, so the target y is leaf 1/1 in each case.
        HandleTable::clear();
        std::string got;
        OXR* t = keep(*new AssignExpression(var("y"), *c.rhs)).toOXR();
        leafNames(t, got);
        t->tfree();
        // The description is printed on a mismatch, as the number pairs alone do not tell which
        // case failed.
        EXPECT_EQ(got, c.want) << c.what;
    }
}

} // namespace
