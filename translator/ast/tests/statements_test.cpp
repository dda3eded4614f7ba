// Declaration lists, temporaries, declarations, statements and function
// definitions through their phases, on small trees built over the symbols
// of a database file that c2pdb writes from a C source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "oxr/OXR.h"
#include "pdb/db/variants.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/TreeRelease.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/driver/RunView.h"
#include "translator/driver/ModuleManager.h"

// Builds small syntax trees by hand over the symbols of a test database, sends them through the
// conversion phases and compares the C text that comes out with literals. A definition is
// canonicalized first; augmentation tests then call enterFunc, augment and leaveFunc in that
// order, and placement tests put placeResults in between after filling the state's results by
// hand. Trees a test goes on reading are handed to keep, and elements that a list merely refers to
// go through keepElements before leaveFunc drops them. Run options, the group mode and the
// derivative order are run-wide settings, so a test sets them before the phase that reads them.
class TranslationUnit;

using namespace treetest;

namespace {

// Symbols fetched with sym() come from these declarations, so a test that needs another one must
// add it here. Variables made by local() and functions made by func() are built on the spot and
// need no entry.
const char* kSource = R"(struct S { double v; int k; };
double x, y, z;
int i, n;
double a[3];
double *p;
struct S s;
double f(double u);
double sin(double u);
double pow(double u, double v);
int h(double u);
double rf(double u);
double rg(double u);
const int ci;
const int *pci;
)";

// Holds the builders and writers the tree tests share. The class passes itself to its base so that
// the base can reach the static database() and prepare() below.
class TreeTest : public DatabaseTreeTest<TreeTest> {
public:
    static TestDatabase database() { return {"tavo_tree", "t", kSource}; }
    // Sets up what the expected texts depend on. Because sin and pow are intrinsic names, an
    // assignment from one of them becomes an intrinsic link during augmentation, while f, a
    // translated function, is turned into a call that returns its value through a pointer.
    static void prepare() {
        StateManager::addIntrinsicName("sin");
        StateManager::addIntrinsicName("pow");
        // Position 0 is the sole parameter of each of these four functions. h is among them
        // although it returns int: its argument is still passed as an active object.
        setPdbFloatParam(sym("f"), 0);
        setPdbFloatParam(sym("h"), 0);
        setPdbFloatParam(sym("rf"), 0);
        setPdbFloatParam(sym("rg"), 0);
        // The derivative order of the module the trees are augmented for.
        ModuleManager::ofRun().order = 1;
    }

protected:
    // The elements of a list that only refers to them (a state's
    // temporaries, before leaving the function lets go of them).
    static void keepElements(DeclarationList& l) {
        // getDecl gives null for an index past the end, which is what stops the loop.
        for (int k = 0; Declaration* d = l.getDecl(k); k++) keep(*d);
    }

    static DbType* dbl() { return getSimpleType(T_DOUBLE); }
    static DbType* integer() { return getSimpleType(T_INT); }
    static ExpressionStatement& st(Expression& e) { return *new ExpressionStatement(e); }
    // The new list owns its elements, so each one passed in must be in no other owning list; a
    // node with two owners would be freed twice.
    static DeclarationList& list(std::vector<Declaration*> ds) {
        auto* l = new DeclarationList(LIST_OWNS_ELEMENTS);
        for (Declaration* d : ds) l->add(*d);
        return *l;
    }
    // A declaration of the named variables with the given base type and
    // optional initializers.
    static VarDeclaration& decl(DbType* t, std::vector<std::pair<Expression*, Expression*>> ds,
                                int attributes = 0) {
        // A null second member means no initializer. It is turned into Expression::nil because
        // absent parts of a tree are that shared object and not null pointers.
        auto* l = new DeclaratorList();
        for (auto& d : ds) l->add(*new Declarator(*d.first, d.second ? *d.second : Expression::nil));
        return *new VarDeclaration(*new DeclSpec(t, attributes), *l);
    }
    static Expression& local(const char* name, DbType* t) { return *new VarExpression(OXRString(name), t); }

    // Everything a call writes to the output file; the active type's name
    // is given as DERIV_TYPE whatever keyword the writer puts before it.
    template <class F>
    static std::string written(F f) {
        // Expected texts can then say DERIV_TYPE alone, whether or not the writer puts struct in
        // front of it.
        std::string out = writtenRaw(f);
        const std::string tagged = "struct DERIV_TYPE";
        // Each replacement takes out one "struct " and leaves nothing at that place that matches
        // again, so the search ends.
        for (size_t k; (k = out.find(tagged)) != std::string::npos;)
            out.replace(k, tagged.size(), "DERIV_TYPE");
        return out;
    }
    template <class F>
    static std::string writtenRaw(F f) {
        // Collects the output through a temporary file: the writer is attached to it, f runs, and
        // the file is read back from its start in chunks. The writer made here lasts for this
        // call, so settings changed inside f, such as the level, do not carry over to the next
        // one.
        FILE* tmp = tmpfile();
        Unparser writer;
        Unparser::attach(tmp);
        f();
        // The text may still sit in the stream's buffer, and the position is at the end; both have
        // to be put right before the same stream is read.
        fflush(tmp);
        rewind(tmp);
        std::string out;
        char chunk[512];
        size_t k;
        while ((k = fread(chunk, 1, sizeof chunk, tmp)) > 0) out.append(chunk, k);
        // Detached before the file is closed, so that the output never refers to a closed stream.
        Unparser::attach(nullptr);
        fclose(tmp);
        return out;
    }
    // The level is the nesting depth the writer starts from. Each level indents by four spaces, so
    // level 1 puts an if at column four and its body at column eight.
    static std::string write(Declaration& d, int level = 0) {
        return written([&] {
            UnparseState us;
            Unparser::ofRun().nLevel = level;
            d.unparse(nullptr, us);
        });
    }
    // Writes the elements of a list without braces around them, which suits a list that stands for
    // a whole unit.
    static std::string writeBody(DeclarationList& l) {
        return written([&] {
            UnparseState us;
            us.setFlags(UNPARSE_NO_BRACES);
            l.unparse(nullptr, us);
        });
    }
    // The definition canonicalized in a unit of its own; what takes its
    // place there.
    static Declaration* canonicalizeFunc(FuncDefinition& fd) {
        // The temporary unit is needed because canonicalization may put another declaration in the
        // place of the definition; looking at the unit's first element afterwards finds whichever
        // one is there.
        DeclarationList unit(LIST_OWNS_ELEMENTS);
        unit.add(fd);
        TranslationUnit tu;
        CanonicalState cs(tu);
        unit.canonicalize(cs);
        Declaration* r = unit.getDecl(0);
        // Unlinked before the unit goes out of scope, since an owning list would delete the
        // declaration that is about to be returned.
        unit.decls.detachHead();
        keep(*r);
        // A definition that was replaced, as by its prototype, hangs in no list any more and has
        // to be registered by itself. Without the test an unreplaced one would be registered
        // twice.
        if (r != &fd) keep(fd);
        return r;
    }
    // A definition of name() with that result type and body.
    static FuncDefinition& func(const char* name, DbType* result, DeclarationList& body) {
        // The symbol is built here with the given result type, and the parameter list starts out
        // empty. A test that needs parameters, or a symbol of the database, puts its
        // FuncExpression together itself.
        DbSymbol* s = buildSymbol(OXRString(name), FUNCTION_SYMB, result);
        auto* fe = new FuncExpression(s, *new DeclarationList(LIST_OWNS_ELEMENTS));
        return *new FuncDefinition(*new DeclSpec(result, 0), *new Declarator(*fe, Expression::nil), body);
    }

    // Serves the tests that drive a CanonicalState themselves; canonicalizeFunc has a unit of its
    // own.
    TranslationUnit testUnit;
};

// Casts each element without looking at its kind, so the list may hold nothing but comment
// declarations.
std::vector<std::string> names(DeclarationList& l) {
    std::vector<std::string> out;
    for (int k = 0; k < l.count(); k++)
        out.push_back(static_cast<CommentDeclaration*>(l.getDecl(k))->comment.operator const char*());
    return out;
}

// The caller's list takes ownership; a comment that gets unlinked again has to be deleted by the
// test.
CommentDeclaration& cm(const char* t) { return *new CommentDeclaration(t); }

} // namespace

// ---- Declaration lists

TEST(DeclarationListTest, InsertionsMovesAndCopiesKeepTheirOrder) {
    // Comments serve as elements because their text identifies them, which lets the order of a
    // list be compared as plain strings.
    DeclarationList l(LIST_OWNS_ELEMENTS);
    auto& a = cm("a");
    auto& b = cm("b");
    // Without an anchor, "before" means the head of the list and "after" its tail: b therefore
    // lands behind a, and d in front of both.
    l.addDeclBefore(a, nullptr);
    EXPECT_EQ(names(l), (std::vector<std::string>{"a"}));
    l.addDeclAfter(b, nullptr);
    l.addDeclBefore(cm("d"), nullptr);
    EXPECT_EQ(names(l), (std::vector<std::string>{"d", "a", "b"}));
    // An anchor that is not in the list counts as no anchor, so e goes to the tail. The stranger
    // lives on the stack and must never be linked, as the list would delete it.
    CommentDeclaration stranger("not an element");
    l.addDeclAfter(cm("e"), &stranger);
    EXPECT_EQ(names(l), (std::vector<std::string>{"d", "a", "b", "e"}));

    DeclarationList src(LIST_OWNS_ELEMENTS);
    src.add(cm("x"));
    src.add(cm("y"));
    // Moving keeps the order of x and y and leaves src empty but usable, so z can be added to it
    // and moved in turn.
    l.moveDeclListBefore(src, &b);
    EXPECT_EQ(names(l), (std::vector<std::string>{"d", "a", "x", "y", "b", "e"}));
    EXPECT_EQ(src.count(), 0);
    src.add(cm("z"));
    l.moveDeclListAfter(src, nullptr);
    EXPECT_EQ(names(l).back(), "z");

    DeclarationList copies(LIST_OWNS_ELEMENTS);
    copies.add(cm("c1"));
    copies.add(cm("c2"));
    // Copying leaves the source as it was. The inserted elements have to be new objects, because
    // both lists own what they hold and would otherwise free the same nodes.
    l.copyDeclListBefore(copies, &a);
    EXPECT_EQ(names(l), (std::vector<std::string>{"d", "c1", "c2", "a", "x", "y", "b", "e", "z"}));
    EXPECT_EQ(copies.count(), 2);
    EXPECT_NE(l.getDecl(1), copies.getDecl(0));
    // The list has nine elements here, so index 42 is past the end and gives a null pointer.
    // Stepping past the last element with next, by contrast, gives an object for which isNull
    // holds.
    EXPECT_EQ(l.getDecl(42), nullptr);
    EXPECT_EQ(&l.prev(a), l.getDecl(2));
    EXPECT_TRUE(l.next(*l.getDecl(8)).isNull());
}

TEST(DeclarationListTest, ReplaceAndRemoveUnlinkWithoutDeleting) {
    DeclarationList l(LIST_OWNS_ELEMENTS);
    auto& a = cm("a");
    auto& b = cm("b");
    auto& r = cm("r");
    l.add(a);
    l.add(b);
    // Replacing an element by itself must leave it linked; unlinking it first and then inserting
    // beside it would lose the position.
    l.replace(&a, a);
    EXPECT_EQ(names(l), (std::vector<std::string>{"a", "b"}));
    l.replace(&r, a);
    EXPECT_EQ(names(l), (std::vector<std::string>{"r", "b"}));
    EXPECT_EQ(std::string(a.comment), "a"); // still alive
    // With a null replacement the element is just taken out and nothing fills its place.
    l.replace(nullptr, b);
    EXPECT_EQ(names(l), (std::vector<std::string>{"r"}));
    l.remove(a); // not an element: nothing
    EXPECT_EQ(l.count(), 1);
    // Both were unlinked above, so the list's destructor deletes r alone and these two are left to
    // the test.
    delete &a;
    delete &b;
}

TEST(DeclarationListTest, TheNullListNeverReceivesElements) {
    // The null list is one shared object that stands for absent bodies. An element added to it
    // would appear in all of them, so inserting ends in a fatal error instead.
    expectFatal([&] { DeclarationList::nil.add(cm("a")); }, "");
    expectFatal([&] { DeclarationList::nil.addDeclBefore(cm("a"), nullptr); }, "");
    EXPECT_EQ(DeclarationList::nil.count(), 0);
}

TEST(DeclarationListTest, FirstStatementSkipsDeclarations) {
    DeclarationList l(LIST_OWNS_ELEMENTS);
    l.add(cm("c"));
    // A comment is a declaration but not a statement, so the search finds nothing and returns the
    // nil object, not a null pointer.
    EXPECT_TRUE(l.getFirstStatement().isNull());
    auto* b = new BreakStatement();
    l.add(*b);
    EXPECT_EQ(&l.getFirstStatement(), b);
}

// ---- Statement model

TEST_F(TreeTest, AbsentBodiesGetTheirOwnListsAndAnAbsentElseStaysAbsent) {
    auto* w = &keep(*new WhileStatement(v("x"), DeclarationList::nil));
    EXPECT_FALSE(w->body->isNull());
    EXPECT_TRUE(w->body->isFlag(NODE_LOOP_BODY));
    // The loop-body mark belongs to the list made for this loop. Had it been set on the shared nil
    // list, each other absent body would carry it too.
    EXPECT_EQ(DeclarationList::nil.nodeFlags, 0);
    auto* fd = &keep(*new FuncDefinition(*new DeclSpec(dbl(), 0), *new Declarator(sym("f"), Expression::nil),
                                         DeclarationList::nil));
    EXPECT_FALSE(fd->body->isNull());
    EXPECT_TRUE(fd->body->isFlag(NODE_FUNCTION_BODY));

    auto* s = &keep(*new IfStatement(v("i"), DeclarationList::nil, DeclarationList::nil));
    EXPECT_FALSE(s->thenPart->isNull());
    // An absent else is not given a list, which keeps it distinct from an empty else branch: the
    // written text below has no else at all, and the copy must not gain one.
    EXPECT_TRUE(s->elsePart->isNull());
    EXPECT_EQ(write(*s), "if (i) {\n}\n");
    auto* copy = &keep(*static_cast<IfStatement*>(s->copy()));
    EXPECT_TRUE(copy->elsePart->isNull());
}

TEST_F(TreeTest, CopiesAreDeepAndKeepFlagsAndTheDatabaseStatement) {
    auto& body = list({&st(assign(v("x"), v("y")))});
    auto* f = &keep(
        *new ForStatement(assign(v("i"), c("0")), bin(v("i"), v("n"), LT_T), assign(v("i"), c("1")), body));
    // Stands in for a database statement. Its address is compared and nothing more; the byte is no
    // statement and must not be read as one.
    static char markerByte;
    auto* marker = reinterpret_cast<DbStatement*>(&markerByte);
    f->pdbStmt = marker;
    f->setInactive();
    f->pragmas = OXRString("#pragma GCC ivdep\n#pragma GCC unroll 4");
    auto* g = &keep(*static_cast<ForStatement*>(f->copy()));
    EXPECT_EQ(g->pdbStmt, marker);
    EXPECT_TRUE(g->isInactive());
    // The loop's hints, each on a line of its own right before it.
    EXPECT_EQ(write(*g).rfind("#pragma GCC ivdep\n#pragma GCC unroll 4\nfor (", 0), 0u) << write(*g);
    // The operands, the body and the body's elements are all new nodes, so original and copy can
    // be kept and freed independently. The marks and the pointer to the database statement are
    // carried over as they are.
    EXPECT_NE(g->init, f->init);
    EXPECT_NE(g->body, f->body);
    EXPECT_NE(g->body->getDecl(0), f->body->getDecl(0));
    EXPECT_TRUE(g->body->isFlag(NODE_LOOP_BODY));
    EXPECT_EQ(write(*g), write(*f));

    // The absent value of a bare return stays nil through the copy, so the copy is still written
    // without an expression.
    auto* r = &keep(*new ReturnStatement(Expression::nil));
    auto* rc = &keep(*static_cast<ReturnStatement*>(r->copy()));
    EXPECT_TRUE(rc->expr->isNull());
    EXPECT_EQ(write(*rc), "return;\n");
}

// Every kind of holder a converted unit has: plain pointers (specifier,
// declarator, operands, bodies), owning lists (declarations, declarators,
// arguments, parameters) and an include's list. Under the sanitizers a
// node freed twice or read after it went fails the run.
TEST_F(TreeTest, ReleasingATreeFreesItOnlyWhenEveryNodeHasOneOwner) {
    // Each call returns a fresh include declaration with two elements, the declaration of q and
    // the definition of g. New trees are needed because a successful release leaves nothing to use
    // again.
    auto make = [&] {
        auto& body = list({&st(assign(v("x"), call("f", {&v("y")}))),
                           new IfStatement(v("i"), list({&st(assign(v("z"), c("1")))}), DeclarationList::nil),
                           new ForStatement(assign(v("i"), c("0")), bin(v("i"), v("n"), LT_T),
                                            assign(v("i"), c("1")), list({}))});
        auto* inc = new IncludeDeclaration(OXRString("#include \"a.h\""));
        inc->add(decl(dbl(), {{&local("q", dbl()), &c("2.0", T_DOUBLE)}}));
        inc->add(func("g", dbl(), body));
        return inc;
    };
    // A true result means the tree has been freed, so the pointer is dropped at once. On false
    // nothing has been touched and the caller still owns the whole tree.
    EXPECT_TRUE(releaseTreeIfPlain(*make()));
    EXPECT_TRUE(releaseTreeIfPlain(func("g2", dbl(), list({&st(v("x"))}))));

    // A node held twice, a nil object in an owning list, a list of
    // references: nothing is freed and the tree is whole.
    auto* shared = make();
    // The same variable node goes into two statements, which gives it two owners.
    auto& twice = v("x");
    shared->add(st(twice));
    shared->add(st(twice));
    EXPECT_FALSE(releaseTreeIfPlain(*shared));
    // Two elements from make plus the two statements just added; a smaller count would mean that
    // the refused release had freed something.
    ASSERT_EQ(shared->pDecls->count(), 4);
    // Undoes the sharing by hand. The last statement is unlinked, the one before it is released
    // together with the shared variable, and delete then frees the last statement's own node
    // without following its pointer to that variable. What remains is plain again and can be
    // released.
    auto* second = static_cast<Declaration*>(shared->pDecls->decls.detachTail());
    EXPECT_TRUE(releaseTreeIfPlain(*static_cast<Declaration*>(shared->pDecls->decls.detachTail())));
    delete second;
    EXPECT_TRUE(releaseTreeIfPlain(*shared));
    // The same in a tree of a few hundred nodes, met again far down; and
    // the nodes of one call are forgotten by the next.
    auto* big = make();
    // Each statement has at least the statement node, the assignment, x, the call and y, so sixty
    // of them put more than 300 nodes in front of the shared one.
    for (int i = 0; i < 60; i++) big->add(st(assign(v("x"), call("f", {&v("y")}))));
    // Sits at the very end, so the second meeting comes after all the other nodes have been
    // recorded.
    auto& late = v("z");
    big->add(st(late));
    big->add(st(late));
    EXPECT_FALSE(releaseTreeIfPlain(*big));
    second = static_cast<Declaration*>(big->pDecls->decls.detachTail());
    EXPECT_TRUE(releaseTreeIfPlain(*static_cast<Declaration*>(big->pDecls->decls.detachTail())));
    delete second;
    EXPECT_TRUE(releaseTreeIfPlain(*big));

    // An owning list deletes its elements, but the nil expression is a shared object that no tree
    // may free. That is also why it is detached before the list is deleted below.
    auto* withNil = new ListExpression(LIST_OWNS_ELEMENTS);
    withNil->exprs.add(&Expression::nil);
    EXPECT_FALSE(releaseTreeIfPlain(*withNil));
    withNil->exprs.detachHead();
    delete withNil;

    // A list of references does not own its elements, so releasing it as if it did would take a
    // node from its owner.
    auto* refs = new DeclarationList(LIST_OF_REFERENCES);
    refs->add(st(v("i")));
    EXPECT_FALSE(releaseTreeIfPlain(*refs));
    // The statement outlives the list: it can still be written after the refusal, and once the
    // list is deleted it is released as a tree of its own.
    Declaration* held = refs->getDecl(0);
    EXPECT_EQ(write(*held), "i;\n");
    delete refs;
    EXPECT_TRUE(releaseTreeIfPlain(*held));
}

TEST_F(TreeTest, AnExpressionStatementOfAOneElementListHoldsTheElement) {
    auto& x = v("x");
    // The statement refers to x directly, so later phases that look at its expression see the
    // element and no list around it. With two elements the list has to stay.
    auto* one = new ListExpression(x, LIST_OWNS_ELEMENTS);
    EXPECT_EQ(keep(st(*one)).expr, &x);
    auto* two = new ListExpression(v("x"), LIST_OWNS_ELEMENTS);
    two->addLastExpr(v("y"));
    EXPECT_EQ(keep(st(*two)).expr, two);
}

TEST_F(TreeTest, UnionFlagsSummarizeTheSubtree) {
    auto& s = st(assign(v("x"), call("sin", {&v("y")})));
    auto& body = list({&s});
    auto* w = new WhileStatement(v("i"), body);
    // The result collects one bit for each property found anywhere below the loop, and the UNION_
    // constants are bit positions, hence the shifts. Here the double variables, the assignment and
    // the call of sin each set one.
    int flags = w->buildUnionFlags();
    EXPECT_TRUE(flags & (1 << UNION_FLOAT));
    EXPECT_TRUE(flags & (1 << UNION_SIDE_EFFECT));
    EXPECT_TRUE(flags & (1 << UNION_INTRINSIC));
    // Summaries are stored in the nodes. The nil expression is shared by all trees, so a value
    // left in it would show up in unrelated ones.
    EXPECT_EQ(Expression::nil.unionFlags, 0);
    releaseTree(*w);
}

// A tree the run no longer holds goes whole, each node once: the sanitizer
// build reports a node freed twice or left behind. An owning list frees its
// elements itself, a list of references leaves them to their owner, and an
// include declaration frees the list it collects.
TEST_F(TreeTest, AReleasedTreeFreesEachNodeOnce) {
    auto& s = st(assign(v("x"), call("sin", {&bin(v("y"), c("2"), ADD_T)})));
    auto& d = decl(dbl(), {{&local("t", dbl()), &c("1.5", T_DOUBLE)}});
    // The statement s is in this list and in the loop's body. The list goes first, while s is
    // alive, and leaves it alone; s is freed with the loop, whose body owns it.
    auto* refs = new DeclarationList(LIST_OF_REFERENCES);
    refs->add(s);
    auto* w = new WhileStatement(v("i"), list({&d, &s, new ReturnStatement(Expression::nil)}));
    auto* inc = new IncludeDeclaration(OXRString("#include \"t.h\""));
    inc->add(st(assign(v("x"), c("0"))));
    releaseTree(*refs);
    releaseTree(*w);
    releaseTree(*inc);
}

// ---- Visit states and temporaries

TEST_F(TreeTest, TemporariesAreNumberedPerKindAndShareOneDeclarationPerType) {
    // The body is empty because the temporaries are asked for directly; what matters is that a
    // function has been entered.
    auto& body = list({});
    FuncDefinition& fd = keep(func("tf", dbl(), body));
    CanonicalState cs(testUnit);
    cs.enterFunc(fd);
    // A double temporary is active during canonicalization, so its value is read through DERIV_val
    // and its declaration has the active type.
    EXPECT_EQ(text(keep(*cs.tempVar(dbl()))), "DERIV_val(var_0)");
    keep(*cs.tempVar(dbl()));
    keep(*cs.tempVar(dbl()));
    // An explicit number is used as given and moves the counter past it: after var_0 to var_2 this
    // makes var_5, and the next automatic name is var_6, so 3 and 4 stay unused.
    Expression* t3 = &keep(*cs.tempVar(dbl(), "var", 5));
    EXPECT_EQ(static_cast<VarExpression*>(t3)->getName(), "var_5");
    EXPECT_EQ(static_cast<VarExpression*>(&keep(*cs.tempVar(dbl())))->getName(), "var_6");
    // The counter is shared between types, so the int becomes var_7, but it needs a declaration of
    // its own.
    keep(*cs.tempVar(integer()));
    keep(*cs.tempVar(dbl(), "adji", 0, 1));
    // Asking again for the same name and number yields the variable already declared; a second
    // declarator would declare adji_0 twice. With the last argument 1 it is a plain double and
    // therefore does not join the declaration of the active temporaries.
    Expression* again = &keep(*cs.tempVar(dbl(), "adji", 0, 1));
    EXPECT_EQ(static_cast<VarExpression*>(again)->getName(), "adji_0");
    ASSERT_EQ(cs.tempDecls.count(), 3);
    EXPECT_EQ(write(*cs.tempDecls.getDecl(0)), "DERIV_TYPE  var_0, var_1, var_2, var_5, var_6;\n");
    EXPECT_EQ(write(*cs.tempDecls.getDecl(1)), "int  var_7;\n");
    EXPECT_EQ(write(*cs.tempDecls.getDecl(2)), "double  adji_0;\n");
    keepElements(cs.tempDecls);
    cs.leaveFunc();

    // A new function starts again at 0, with a declaration of its own; the
    // prefix goes in front of every name.
    runview::options().prefix = "ad_";
    cs.enterFunc(fd);
    EXPECT_EQ(static_cast<VarExpression*>(&keep(*cs.tempVar(dbl())))->getName(), "ad_var_0");
    // The counter and the declarations both start afresh: a single new declaration, not the three
    // of the previous function.
    EXPECT_EQ(cs.tempDecls.count(), 1);
    keepElements(cs.tempDecls);
    cs.leaveFunc();

    // During augmentation a double temporary is always inactive.
    VisitState as(VISIT_AUGMENT_AND_OUTPUT);
    as.enterFunc(fd);
    Expression* t = &keep(*as.tempVar(dbl()));
    EXPECT_TRUE(t->isInactive());
    // The declaration is marked as well as the variable; otherwise augmenting it would give it the
    // active type.
    EXPECT_TRUE(as.tempDecls.getDecl(0)->isInactive());
    keepElements(as.tempDecls);
    as.leaveFunc();
}

TEST_F(TreeTest, PredecessorsAndSuccessorsKeepTheOrderOfTheCalls) {
    DeclarationList scope(LIST_OWNS_ELEMENTS);
    VisitState vs(VISIT_CANONICALIZE);
    // Popping with no scope open is allowed and changes nothing.
    vs.popScope();
    EXPECT_EQ(vs.curScope, nullptr);
    vs.pushScope(scope);
    // With a scope but no current declaration there is nothing to stand before or after, so both
    // kinds are appended in the order of the calls.
    vs.addPred(cm("p1"));
    vs.addPred(cm("p2"));
    vs.addSucc(cm("s1"));
    EXPECT_EQ(names(scope), (std::vector<std::string>{"p1", "p2", "s1"}));
    auto& cur = cm("cur");
    scope.add(cur);
    vs.setCurDecl(cur);
    // Predecessors go directly before cur, which by itself keeps q1 ahead of q2. Successors need
    // more care: t2 has to go behind t1, since placing it directly behind cur would reverse the
    // two.
    vs.addPred(cm("q1"));
    vs.addPred(cm("q2"));
    vs.addSucc(cm("t1"));
    vs.addSucc(cm("t2"));
    EXPECT_EQ(names(scope), (std::vector<std::string>{"p1", "p2", "s1", "q1", "q2", "cur", "t1", "t2"}));
    // Leaving the scope also clears the current declaration, which would otherwise point into a
    // list that is no longer open.
    vs.popScope();
    EXPECT_EQ(vs.curScope, nullptr);
    EXPECT_EQ(vs.curDecl, nullptr);
}

TEST_F(TreeTest, ATemporaryIsAssignableWhateverTheQualifiersOfItsType) {
    auto& body = list({});
    FuncDefinition& fd = keep(func("tq", dbl(), body));
    CanonicalState cs(testUnit);
    cs.enterFunc(fd);
    // Here const belongs to what is pointed to. The pointer can be assigned, so the type stays as
    // it is.
    keep(*cs.tempVar(sym("pci")->type()));
    // Here const is on the variable itself and has to go, because a temporary gets its value from
    // an assignment after its declaration.
    keep(*cs.tempVar(sym("ci")->type()));
    ASSERT_EQ(cs.tempDecls.count(), 2);
    EXPECT_EQ(write(*cs.tempDecls.getDecl(0)), "const int  *var_0;\n");
    EXPECT_EQ(write(*cs.tempDecls.getDecl(1)), "int  var_1;\n");
    keepElements(cs.tempDecls);
    cs.leaveFunc();
}

// ---- Writing

TEST_F(TreeTest, StatementsAreWrittenWithTheirBodiesOneLevelDeeper) {
    auto& thenPart = list({&st(assign(v("i"), c("1")))});
    auto& elsePart = list({new BreakStatement()});
    auto* s = &keep(*new IfStatement(v("i"), thenPart, elsePart));
    // The brace of an if follows on the same line yet is still indented for its level: five spaces
    // in front of it at level 1, one at level 0. A while puts its brace on a line of its own.
    EXPECT_EQ(write(*s, 1),
              "    if (i)     {\n        i = 1;\n    }\n    else     {\n        break;\n    }\n");
    auto* w = &keep(*new WhileStatement(v("i"), list({new ContinueStatement()})));
    EXPECT_EQ(write(*w, 1), "    while (i)\n    {\n        continue;\n    }\n");
    auto* d = &keep(*new DoWhileStatement(v("i"), list({})));
    EXPECT_EQ(write(*d, 1), "    do\n    {\n    }\n    while (i);\n");
    // Absent header parts are written as nothing, but both semicolons remain.
    auto* f = &keep(*new ForStatement(Expression::nil, Expression::nil, Expression::nil, list({})));
    EXPECT_EQ(write(*f), "for (; ; ){\n}\n");
    auto* sw = &keep(*new SwitchStatement(v("i"), list({new CaseStatement(c("1")), new DefaultStatement()})));
    EXPECT_EQ(write(*sw), "switch (i)\n{\n    case 1:\n    default:\n}\n");
    EXPECT_EQ(write(keep(*new ReturnStatement(v("i")))), "return i;\n");
    // A continue that carries a label is written as a goto. Canonicalization relies on this when
    // statements at the end of a loop's body must still run.
    EXPECT_EQ(write(keep(*new ContinueStatement("cont_0"))), "goto cont_0;\n");
    EXPECT_EQ(write(keep(*new LabelStatement("cont_0"))), "cont_0:\n");
}

TEST_F(TreeTest, DeclarationTextsAreWrittenAsTheyStand) {
    // The percent signs show that the text is written as data and not used as a format.
    EXPECT_EQ(write(keep(*new CommentDeclaration("/* 100%d %s */"))), "/* 100%d %s */\n");
    EXPECT_EQ(write(keep(*new StringDeclaration(OXRString("#define P(x) printf(\"%d\", x)")))),
              "#define P(x) printf(\"%d\", x)\n");
    EXPECT_EQ(write(keep(*new IncludeDeclaration(OXRString("")))), "");
    // An include writes its directive alone. The declarations it collects come in with the header,
    // so writing them too would declare them twice.
    auto* inc = &keep(*new IncludeDeclaration(OXRString("#include \"a.h\"")));
    inc->add(*new CommentDeclaration("never written"));
    EXPECT_EQ(write(*inc), "#include \"a.h\"\n");
    EXPECT_EQ(write(keep(*new GenericDeclaration(3))), "");
    EXPECT_EQ(write(keep(*new ExternLanguageDeclaration("C", list({&cm("/* c */")})))),
              "extern \"C\"\n{\n    /* c */\n}\n");
}

TEST_F(TreeTest, SpecifiersWriteAccessLabelsOnlyInsideAScope) {
    DeclSpec spec(integer(), DECL_SPEC_PUBLIC | DECL_SPEC_STATIC | DECL_SPEC_EXTERN);
    UnparseState us;
    std::string out;
    // At level 0 the access label is left out, since it has no meaning outside a class or struct.
    // The order of the words is the writer's own, not that of the flags.
    spec.unparse(&out, us);
    EXPECT_EQ(out, "extern static int ");
    // Unparsing into a string appends to it, so the first result has to be cleared away.
    out.clear();
    run->tree.writer->nLevel = 1;
    spec.unparse(&out, us);
    EXPECT_EQ(out, "public: extern static int ");
}

TEST_F(TreeTest, DeclaratorsAndParameterListsAreWrittenIntoTheirDeclaration) {
    // The three declarators share one base type, and the star belongs to q alone: j and k stay
    // plain ints.
    auto& d = keep(decl(integer(),
                        {{&local("j", integer()), &c("3")},
                         {&local("k", integer()), nullptr},
                         {new DerefExpression(local("q", integer())), nullptr}}));
    EXPECT_EQ(write(d), "int  j = 3, k, *q;\n");

    // A parameter list: ", " between the parameters, no trailing separator,
    // no newline; an ellipsis as " ...".
    DeclarationList params(LIST_OWNS_ELEMENTS);
    // Set on the list, the comma turns its elements into parameters instead of declarations that
    // each end in a semicolon and a newline.
    params.separator = ',';
    params.add(decl(integer(), {{&local("j", integer()), nullptr}}));
    // The ellipsis is an ordinary declaration whose variable is named "..."; its int type is not
    // written.
    params.add(decl(integer(), {{&local("...", integer()), nullptr}}));
    UnparseState us;
    std::string out = "g(";
    params.unparse(&out, us);
    EXPECT_EQ(out, "g(int  j, ...");
    // Writing a parameter list changes the writer's separator and line mode for a while. Both must
    // be back afterwards, or the declarations that follow would be written as parameters.
    EXPECT_EQ(run->tree.writer->sep, ';');
    EXPECT_EQ(run->tree.writer->lnMode, 1);
    // An empty list appends nothing and leaves the text in front of it alone, including a comma
    // already there.
    DeclarationList none(LIST_OWNS_ELEMENTS);
    none.separator = ',';
    out = "g(a,";
    none.unparse(&out, us);
    EXPECT_EQ(out, "g(a,");
    releaseTrees({}, {&params});
}

TEST_F(TreeTest, APassByReferenceParameterIsDeclaredAsAPointer) {
    DbSymbol* u = buildSymbol(OXRString("u"), VARIABLE_SYMB, dbl());
    setPdbFlag(u, SYM_BY_REFERENCE);
    // The tree holds the address of u. Written inside a declarator list it comes out as a pointer
    // declarator, *u, and not as an address expression.
    Declarator d(*new AddressExpression(*new VarExpression(u)), Expression::nil);
    UnparseState us;
    std::string out;
    us.setFlags(UNPARSE_DECLARATOR_LIST);
    d.unparse(&out, us);
    EXPECT_EQ(out, "*u");
    releaseTrees({}, {&d});
}

// ---- Canonicalization

TEST_F(TreeTest, LoopConditionsThatHoistKeepTheirStatementsOnEveryPath) {
    // for (i = 0; f(x) > y; i++) { if (i) continue; x = x * y; }
    auto& thenPart = list({new ContinueStatement()});
    auto& body = list({new IfStatement(v("i"), thenPart, DeclarationList::nil),
                       &st(assign(v("x"), bin(v("x"), v("y"), MUL_T)))});
    // The call cannot stay in the condition: f returns its active result through a pointer, so it
    // becomes a statement that fills var_0. The step has to leave the header as well, because the
    // next value of f must be computed after i++ has run.
    auto* loop = new ForStatement(assign(v("i"), c("0")), bin(call("f", {&v("x")}), v("y"), GT_T),
                                  *new StepExpression(v("i"), OPC_POST_INCREMENT), body);
    Declaration* fd = canonicalizeFunc(func("loop1", getSimpleType(T_VOID), list({loop})));
    // The init runs before the first test's statements; the continue jumps
    // to the step and the condition's statements, which run after the
    // body's own scope.
    EXPECT_EQ(write(*fd),
              "void   loop1() {\n"
              "DERIV_TYPE  var_0;\n"
              "    i = 0;\n"
              "    f( &var_0, x);\n"
              "    for (; DERIV_val(var_0) > DERIV_val(y); )    {\n"
              "        {\n"
              "            if (i)             {\n"
              "                goto cont_0;\n"
              "            }\n"
              "            DERIV_val(x) = DERIV_val(x) * DERIV_val(y);\n"
              "        }\n"
              "        cont_0:\n"
              "        i++;\n"
              "        f( &var_0, x);\n"
              "    }\n"
              "}\n");
}

TEST_F(TreeTest, AStepWhoseValueIsNotUsedStaysInTheHeader) {
    auto* loop =
        new ForStatement(assign(v("i"), c("0")), bin(v("i"), v("n"), LT_T),
                         *new StepExpression(v("i"), OPC_POST_INCREMENT), list({new ContinueStatement()}));
    Declaration* fd = canonicalizeFunc(func("loop2", getSimpleType(T_VOID), list({loop})));
    EXPECT_EQ(write(*fd),
              "void   loop2() {\n    for (i = 0; i < n; i++)    {\n        continue;\n    }\n}\n");

    // Active assignments in the header become statements, which are
    // differentiated: the init's before the loop, the step's at the end of
    // the body, where a continue still reaches it.
    auto* active =
        new ForStatement(assign(v("x"), bin(v("y"), c("2.0", T_DOUBLE), MUL_T)), bin(v("i"), v("n"), LT_T),
                         assign(v("x"), bin(v("x"), v("y"), MUL_T)), list({new ContinueStatement()}));
    // The condition could stay in the header, but moving the step into the body is enough to
    // require the label and the goto.
    fd = canonicalizeFunc(func("loop2b", getSimpleType(T_VOID), list({active})));
    EXPECT_EQ(write(*fd),
              "void   loop2b() {\n"
              "    DERIV_val(x) = DERIV_val(y) * 2.0;\n"
              "    for (; i < n; )    {\n"
              "        {\n"
              "            goto cont_0;\n"
              "        }\n"
              "        cont_0:\n"
              "        DERIV_val(x) = DERIV_val(x) * DERIV_val(y);\n"
              "    }\n"
              "}\n");
}

TEST_F(TreeTest, WhileAndDoConditionsThatHoist) {
    auto* w =
        new WhileStatement(bin(call("f", {&v("x")}), v("y"), GT_T),
                           list({&st(assign(v("x"), bin(v("x"), v("y"), MUL_T))), new ContinueStatement()}));
    auto* d = new DoWhileStatement(bin(call("f", {&v("x")}), v("y"), GT_T), list({new ContinueStatement()}));
    // Two loops in one function show that names are not reused: the while gets var_0 and cont_0,
    // the do gets var_1 and cont_1.
    Declaration* fd = canonicalizeFunc(func("loop3", getSimpleType(T_VOID), list({w, d})));
    // Copies of the condition's statements before the while, nothing before
    // the do; both bodies end with them, behind the label their continues
    // now reach.
    EXPECT_EQ(write(*fd),
              "void   loop3() {\n"
              "DERIV_TYPE  var_0, var_1;\n"
              "    f( &var_0, x);\n"
              "    while (DERIV_val(var_0) > DERIV_val(y))\n"
              "    {\n"
              "        {\n"
              "            DERIV_val(x) = DERIV_val(x) * DERIV_val(y);\n"
              "            goto cont_0;\n"
              "        }\n"
              "        cont_0:\n"
              "        f( &var_0, x);\n"
              "    }\n"
              "    do\n"
              "    {\n"
              "        {\n"
              "            goto cont_1;\n"
              "        }\n"
              "        cont_1:\n"
              "        f( &var_1, x);\n"
              "    }\n"
              "    while (DERIV_val(var_1) > DERIV_val(y));\n"
              "}\n");
}

TEST_F(TreeTest, SplitInitializationsStayInTheScopeOfTheirDeclaration) {
    // double t = x * 2.0; int m = 1;
    // while (i) { double w = x * y; y = w; }
    Expression& w = local("w", dbl());
    // The declarator takes the node w itself and the assignment takes a copy, since a node may
    // have just one owner in the tree.
    auto& loopBody = list({&decl(dbl(), {{&w, &bin(v("x"), v("y"), MUL_T)}}),
                           &st(assign(v("y"), *static_cast<Expression*>(w.copy())))});
    auto& body =
        list({&decl(dbl(), {{&local("t", dbl()), &bin(v("x"), c("2.0", T_DOUBLE), MUL_T)}}),
              &decl(integer(), {{&local("m", integer()), &c("1")}}), new WhileStatement(v("i"), loopBody)});
    // The int m is inactive and yet loses its initializer too. Once t is set by a statement,
    // setting m must follow as a statement to keep the order; where nothing before it is split, as
    // in keep1, an int keeps its initializer.
    Declaration* fd = canonicalizeFunc(func("split1", getSimpleType(T_VOID), body));
    // The assignment to w stays inside the loop, behind the declaration in the same block, so it
    // is computed anew on each pass from the current x and y.
    EXPECT_EQ(write(*fd),
              "void   split1() {\n"
              "DERIV_TYPE  t;\n"
              "int  m;\n"
              "    DERIV_val(t) = DERIV_val(x) * 2.0;\n"
              "    m = 1;\n"
              "    while (i)\n"
              "    {\n"
              "DERIV_TYPE  w;\n"
              "        DERIV_val(w) = DERIV_val(x) * DERIV_val(y);\n"
              "        DERIV_val(y) = DERIV_val(w);\n"
              "    }\n"
              "}\n");
}

TEST_F(TreeTest, StaticAndInactiveDeclarationsKeepTheirInitializers) {
    // A static variable is initialized once, while an assignment would run on every call, so its
    // initializer must not be split off. It goes through the macro instead, because the variable
    // has the active type.
    auto& body = list({&decl(dbl(), {{&local("sx", dbl()), &c("2.0", T_DOUBLE)}}, DECL_SPEC_STATIC),
                       &decl(integer(), {{&local("k", integer()), &c("1")}}), &st(assign(v("i"), c("2")))});
    Declaration* fd = canonicalizeFunc(func("keep1", getSimpleType(T_VOID), body));
    EXPECT_EQ(write(*fd),
              "void   keep1() {\n"
              "static DERIV_TYPE  sx = _FLOAT_INITIALIZER_(2.0);\n"
              "int  k = 1;\n"
              "    i = 2;\n"
              "}\n");
}

TEST_F(TreeTest, AnInactiveInitializerThatNeedsStatementsGetsThemBeforeItsDeclaration) {
    // The declared variable is an int, but its initializer has an active product as an argument.
    // The product goes to var_0, the result of h to var_1, and k is then initialized from var_1.
    auto& body =
        list({&decl(integer(), {{&local("k", integer()), &call("h", {&bin(v("x"), v("y"), MUL_T)})}})});
    Declaration* fd = canonicalizeFunc(func("inact1", getSimpleType(T_VOID), body));
    EXPECT_EQ(write(*fd),
              "void   inact1() {\n"
              "DERIV_TYPE  var_0;\n"
              "int  var_1;\n"
              "    DERIV_val(var_0) = DERIV_val(x) * DERIV_val(y);\n"
              "    var_1 = h(var_0);\n"
              // A block of its own: C90 takes declarations only at the head.
              "    {\n"
              "int  k = var_1;\n"
              "    }\n"
              "}\n");
}

TEST_F(TreeTest, ReturnsOfAConvertedFunctionAssignItsResultParameter) {
    // double rf(double u) { if (u) return; return u * 2.0; }
    Expression& u = local("u", dbl());
    // The parameter takes the node u; the body below uses copies of it.
    auto& params = list({&decl(dbl(), {{&u, nullptr}})});
    // The function's symbol comes from the database, where prepare() has flagged its parameter.
    // Its result moves into the new first parameter var_ret, and the function itself becomes void.
    auto* fe = new FuncExpression(sym("rf"), params);
    auto& body =
        list({new IfStatement(*static_cast<Expression*>(u.copy()),
                              list({new ReturnStatement(Expression::nil)}), DeclarationList::nil),
              new ReturnStatement(bin(*static_cast<Expression*>(u.copy()), c("2.0", T_DOUBLE), MUL_T))});
    auto& fd = *new FuncDefinition(*new DeclSpec(dbl(), 0), *new Declarator(*fe, Expression::nil), body);
    Declaration* r = canonicalizeFunc(fd);
    // The definition is changed in place and not replaced, so fd can be examined directly
    // afterwards.
    ASSERT_EQ(r, &fd);
    ASSERT_NE(fd.retVar, nullptr);
    // A bare return assigns nothing.
    EXPECT_EQ(write(fd),
              "void   rf(DERIV_TYPE  *var_ret,DERIV_TYPE  u) {\n"
              "    if (DERIV_val(u))     {\n"
              "        return;\n"
              "    }\n"
              "    DERIV_val(*var_ret) = DERIV_val(u) * 2.0;\n"
              "    return;\n"
              "}\n");
}

TEST_F(TreeTest, WithPrototypesOnlyANonStaticDefinitionBecomesItsPrototype) {
    runview::options().optionFlags = 1 << OPT_PROTOTYPES_ONLY;
    auto& fd = func("proto1", integer(), list({&st(assign(v("i"), c("1")))}));
    // The prototype is a new declaration in the definition's place, and the body is not written at
    // all.
    Declaration* r = canonicalizeFunc(fd);
    EXPECT_EQ(r->isA(), ISA_VAR_DECLARATION);
    EXPECT_EQ(write(*r), "int  proto1();\n");
    auto& sfd = func("proto2", integer(), list({&st(assign(v("i"), c("1")))}));
    // A static function is visible in its own file alone, so no other file could supply the body;
    // it therefore stays a definition.
    sfd.pSpec->attributes = DECL_SPEC_STATIC;
    EXPECT_EQ(canonicalizeFunc(sfd), &sfd);
}

// ---- Augmentation

namespace {

// Gives the group marks of the links in list order, which the tests expect to be the order of the
// statements.
std::vector<int> linkFlags(AugmentState& as) {
    std::vector<int> out;
    OXRDListIterator it(as.links);
    while (it) out.push_back(static_cast<AugmentLink*>(it++)->groupFlags);
    return out;
}

std::vector<int> linkKinds(AugmentState& as) {
    std::vector<int> out;
    OXRDListIterator it(as.links);
    while (it) out.push_back(static_cast<AugmentLink*>(it++)->kind);
    return out;
}

// A link that carries both marks is a group of one.
const int F = LINK_FIRST, L = LINK_LAST;

} // namespace

TEST_F(TreeTest, RunsOfLinkedAssignmentsFormGroupsAndIntrinsicCallsStandAlone) {
    auto& inner = list({&st(assign(v("x"), bin(v("y"), v("z"), MUL_T)))});
    // The top level has seven statements but there are six links: the if contributes the
    // assignment inside it, and i = 1 contributes none. Entering the if, the inactive assignment
    // and the intrinsic call each end a run, so only x and y at the start form a group of two.
    auto& body = list(
        {&st(assign(v("x"), bin(v("y"), v("z"), MUL_T))), &st(assign(v("y"), bin(v("x"), v("z"), MUL_T))),
         new IfStatement(v("i"), inner, DeclarationList::nil), &st(assign(v("i"), c("1"))),
         &st(assign(v("z"), bin(v("x"), v("y"), MUL_T))), &st(assign(v("y"), call("sin", {&v("x")}))),
         &st(assign(v("z"), bin(v("x"), v("y"), MUL_T)))});
    auto* fd = static_cast<FuncDefinition*>(canonicalizeFunc(func("grp1", getSimpleType(T_VOID), body)));
    AugmentState as;
    as.enterFunc(*fd);
    fd->body->augment(as);
    // x=, y= | (if: x=) | i= (inactive) | z= | sin | z=
    EXPECT_EQ(linkFlags(as), (std::vector<int>{F, L, F | L, F | L, F | L, F | L}));
    EXPECT_EQ(linkKinds(as),
              (std::vector<int>{LINK_KIND_ASSIGN, LINK_KIND_ASSIGN, LINK_KIND_ASSIGN, LINK_KIND_ASSIGN,
                                LINK_KIND_INTRINSIC, LINK_KIND_ASSIGN}));
    keepElements(as.tempDecls);
    as.leaveFunc();
    // The current link belongs to the function just left; kept, it would tie the next function's
    // first assignment to this one.
    EXPECT_EQ(as.curLink, nullptr);
}

TEST_F(TreeTest, IntrinsicCallsBecomeTheirDerivativeMacroWithPartialTemporaries) {
    // One case: the derivative order of the module, the function called, and the text its
    // assignment turns into.
    struct Row {
        int order;
        const char* fn;
        const char* expected;
    };
    // The number of temporaries follows from the operands. At order 2, sin has one first and one
    // second partial, which makes two; pow has two first and three distinct second ones, which
    // makes five. At order 0 adji_0 is passed all the same.
    const Row rows[] = {
        {1, "sin", "AD_INTRINSIC_FIRST_SIN_D(DERIV_val(y), DERIV_val(x), adji_0)"},
        {2, "sin", "AD_INTRINSIC_SECOND_SIN_D(DERIV_val(y), DERIV_val(x), adji_0, adji_1)"},
        {0, "sin", "AD_INTRINSIC_FVAL_SIN_D(DERIV_val(y), DERIV_val(x), adji_0)"},
        {2, "pow",
         "AD_INTRINSIC_SECOND_POW_D(DERIV_val(y), DERIV_val(x), DERIV_val(z), adji_0, adji_1, adji_2, "
         "adji_3, adji_4)"},
    };
    for (const Row& row : rows) {
        // Set before augmenting, because the order decides both the macro's name and the number of
        // temporaries.
        ModuleManager::ofRun().order = row.order;
        std::vector<Expression*> operands = {&v("x")};
        if (std::string(row.fn) == "pow") operands.push_back(&v("z"));
        auto& s1 = st(assign(v("y"), call(row.fn, operands)));
        // The operands are built anew, since the first call already owns the nodes in the operands
        // vector.
        auto& s2 = st(assign(v("y"),
                             call(row.fn,
                                  operands.size() == 1 ? std::vector<Expression*>{&v("x")}
                                                       : std::vector<Expression*>{&v("x"), &v("z")})));
        auto* fd = static_cast<FuncDefinition*>(
            canonicalizeFunc(func("intr", getSimpleType(T_VOID), list({&s1, &s2}))));
        AugmentState as;
        as.enterFunc(*fd);
        fd->body->augment(as);
        // The expression is read from the statement again because augmenting replaces it. The
        // variable assigned to has become the macro's first argument, so no assignment is left.
        EXPECT_EQ(text(*s1.expr), row.expected) << row.fn << " " << row.order;
        EXPECT_EQ(text(*s2.expr), row.expected) << row.fn << " " << row.order;
        // Marks the macros of two-operand functions, which here means pow and not sin.
        EXPECT_EQ(s1.expr->isFlag(NODE_BINARY_INTRINSIC) != 0, std::string(row.fn) == "pow");
        // Both calls use the same temporaries, declared once.
        ASSERT_EQ(as.tempDecls.count(), 1);
        EXPECT_EQ(linkKinds(as), (std::vector<int>{LINK_KIND_INTRINSIC, LINK_KIND_INTRINSIC}));
        keepElements(as.tempDecls);
        as.leaveFunc();
    }
    // By now the macro has a global symbol and counts as an intrinsic name itself.
    EXPECT_NE(SymbolTable::globals().get(OXRString("AD_INTRINSIC_FIRST_SIN_D")), nullptr);
    EXPECT_TRUE(StateManager::isIntrinsicName(OXRString("AD_INTRINSIC_FIRST_SIN_D")));
}

TEST_F(TreeTest, IntrinsicCallsUnderPassByReferenceAreDifferentiatedOnValues) {
    // Canonicalization reads this option too, so it is set before the definition is converted.
    runview::options().optionFlags = 1 << OPT_PASS_BY_REFERENCE;
    auto& s1 = st(assign(v("y"), call("sin", {&v("x")})));
    auto* fd =
        static_cast<FuncDefinition*>(canonicalizeFunc(func("intr2", getSimpleType(T_VOID), list({&s1}))));

    AugmentState as;
    as.enterFunc(*fd);
    fd->body->augment(as);
    // The library function takes values, as without -j: no copy of the
    // operand, one intrinsic tree.
    EXPECT_EQ(text(*s1.expr), "AD_INTRINSIC_FIRST_SIN_D(DERIV_val(y), DERIV_val(x), adji_0)");
    EXPECT_EQ(linkKinds(as), (std::vector<int>{LINK_KIND_INTRINSIC}));
    keepElements(as.tempDecls);
    as.leaveFunc();
}

TEST_F(TreeTest, AnOrderWithoutIntrinsicMacrosEndsTheRun) {
    // The name is built from the upper-case function name and the order. It needs no registration
    // first: atan2 is not among the names prepare() adds.
    EXPECT_EQ(ExpressionStatement::intrinsicMacroName("atan2", 1), "AD_INTRINSIC_FIRST_ATAN2_D");
    // Order 3 has no macro name, so the run ends here and does not go on with a name that does not
    // exist.
    expectFatal([&] { ExpressionStatement::intrinsicMacroName("sin", 3); }, "");
}

TEST_F(TreeTest, OnlyDeclarationsOfAFloatingTypeTakeTheActiveType) {
    auto& d = keep(decl(dbl(), {{&local("d1", dbl()), nullptr}, {&local("d2", dbl()), nullptr}}));
    auto& inactive = keep(decl(dbl(), {{&local("d3", dbl()), nullptr}}));
    inactive.setInactive();
    // The base type is double, but the declarator makes the variable a pointer, so the declaration
    // is left as it is.
    auto& ptr = keep(decl(dbl(), {{new DerefExpression(local("d4", dbl())), nullptr}}));
    auto& st1 = keep(decl(sym("s")->type(), {{&local("s1", sym("s")->type()), nullptr}}));
    AugmentState as;
    EXPECT_EQ(d.augment(as), 0);
    EXPECT_TRUE(Type::isActiveType(d.getBaseType()));
    inactive.augment(as);
    EXPECT_FALSE(Type::isActiveType(inactive.getBaseType()));
    ptr.augment(as);
    EXPECT_FALSE(Type::isActiveType(ptr.getBaseType()));
    st1.augment(as);
    // A struct keeps its very type, even though it has a double member.
    EXPECT_EQ(st1.getBaseType(), sym("s")->type());
}

TEST_F(TreeTest, KeptInitializersOfActiveVariablesGoThroughTheInitializerMacro) {
    // File level: double g1 = 2.0; int g2 = 3;
    auto& d = keep(decl(dbl(), {{&local("g1", dbl()), &c("2.0", T_DOUBLE)}}));
    auto& e = keep(decl(integer(), {{&local("g2", integer()), &c("3")}}));
    DeclarationList unit(LIST_OWNS_ELEMENTS);
    unit.add(d);
    unit.add(e);
    // No function is entered, so this is file level, where an initializer cannot become a
    // statement and has to be kept.
    CanonicalState cs(testUnit);
    unit.canonicalize(cs);
    unit.canonicalize(cs); // wrapped once
    EXPECT_EQ(writeBody(unit), "DERIV_TYPE  g1 = _FLOAT_INITIALIZER_(2.0);\nint  g2 = 3;\n");
    // Both declarations are already registered with keep; left in the list, they would be deleted
    // a second time by its destructor.
    unit.decls.detachHead();
    unit.decls.detachHead();
}

// ---- Placement of module results

namespace {

// Gives results by their text and everything else by its kind, so an expected list shows where
// each result landed among the statements that stayed.
std::vector<std::string> texts(DeclarationList& l) {
    std::vector<std::string> out;
    for (int k = 0; k < l.count(); k++) {
        Declaration* d = l.getDecl(k);
        if (d->isA() == ISA_STRING_DECLARATION)
            out.push_back(static_cast<const char*>(static_cast<StringDeclaration*>(d)->text));
        else
            out.push_back(d->isA() == ISA_EXPRESSION_STATEMENT ? "stmt" : "other");
    }
    return out;
}

} // namespace

TEST_F(TreeTest, ResultsReplaceAssignmentsAndFlankIntrinsicCalls) {
    for (int byReference = 0; byReference < 2; byReference++) {
        // Assigned in both rounds, so each starts from known options and not from what the round
        // before left.
        runview::options().optionFlags = byReference ? 1 << OPT_PASS_BY_REFERENCE : 0;
        auto& body = list(
            {&st(assign(v("x"), bin(v("y"), v("z"), MUL_T))), &st(assign(v("y"), call("sin", {&v("x")})))});
        auto* fd =
            static_cast<FuncDefinition*>(canonicalizeFunc(func("place1", getSimpleType(T_VOID), body)));

        AugmentState as;
        as.enterFunc(*fd);
        fd->body->augment(as);
        // There is one result for each tree sent, in the order of the links: r1 takes the place of
        // the assignment to x, which disappears, while the call of sin stays and gets r2 behind
        // it.
        as.results.add(*new StringDeclaration(OXRString("r1")));
        as.results.add(*new StringDeclaration(OXRString("r2")));
        fd->placeResults(as);
        // -j passes active objects to translated functions, but an
        // intrinsic call is placed as without it.
        EXPECT_EQ(texts(*fd->body), (std::vector<std::string>{"r1", "stmt", "r2"})) << byReference;
        // The results need no keeping here, because placing them has moved them into the body,
        // which owns them.
        keepElements(as.tempDecls);
        as.leaveFunc();
    }
}

TEST_F(TreeTest, InGroupModeAGroupsResultTakesTheGroupsPlace) {
    // Set before augmenting and placing. A group of linked assignments then counts as one tree
    // instead of one for each assignment.
    runview::groupMode() = 1;
    auto& body = list({&st(assign(v("x"), bin(v("y"), v("z"), MUL_T))),
                       &st(assign(v("y"), bin(v("x"), v("z"), MUL_T))),
                       &st(assign(v("z"), bin(v("x"), v("y"), MUL_T))), &st(assign(v("i"), c("1"))),
                       &st(assign(v("x"), bin(v("y"), v("z"), MUL_T)))});
    auto* fd = static_cast<FuncDefinition*>(canonicalizeFunc(func("group1", getSimpleType(T_VOID), body)));
    AugmentState as;
    as.enterFunc(*fd);
    fd->body->augment(as);
    // Four active assignments need two results: x, y and z form the first group and share g1, and
    // i = 1 separates them from the last assignment, which gets g2.
    as.results.add(*new StringDeclaration(OXRString("g1")));
    as.results.add(*new StringDeclaration(OXRString("g2")));
    fd->placeResults(as);
    EXPECT_EQ(texts(*fd->body), (std::vector<std::string>{"g1", "stmt", "g2"}));
    keepElements(as.tempDecls);
    as.leaveFunc();
}

TEST_F(TreeTest, AResultCountOtherThanTheTreesSentIsAModuleError) {
    auto& body = list({&st(assign(v("x"), bin(v("y"), v("z"), MUL_T))), &st(assign(v("i"), c("1"))),
                       &st(assign(v("y"), bin(v("x"), v("z"), MUL_T)))});
    auto* fd = static_cast<FuncDefinition*>(canonicalizeFunc(func("count1", getSimpleType(T_VOID), body)));
    AugmentState as;
    as.enterFunc(*fd);
    fd->body->augment(as);
    // Two active assignments were sent, separated by i = 1, but there is a single result. Placing
    // it would leave one assignment without derivatives, so the mismatch is fatal.
    as.results.add(*new StringDeclaration(OXRString("only")));
    expectFatal([&] { fd->placeResults(as); }, "");
    // Nothing was placed, so the result is still in the state's list and has to be kept from
    // there.
    keepElements(as.results);
    keepElements(as.tempDecls);
    as.leaveFunc();
}

TEST_F(TreeTest, APrototypeWhoseResultMovesIntoAParameterIsSplitOff) {
    // double q1, rg(double u);
    auto& params = list({&decl(dbl(), {{&local("u", dbl()), nullptr}})});
    // The two declarators can no longer share a base type: q1 keeps the active type while rg
    // becomes void with var_ret as its first parameter. The declaration is therefore split in two,
    // in the original order.
    auto& d = decl(dbl(), {{&local("q1", dbl()), nullptr}, {new FuncExpression(sym("rg"), params), nullptr}});
    DeclarationList unit(LIST_OWNS_ELEMENTS);
    unit.add(d);
    CanonicalState cs(testUnit);
    unit.canonicalize(cs);
    ASSERT_EQ(unit.count(), 2);
    EXPECT_EQ(writeBody(unit), "DERIV_TYPE  q1;\nvoid   rg(DERIV_TYPE  *var_ret,DERIV_TYPE  u);\n");
    // The elements are registered first and unlinked after; the other way round they could no
    // longer be reached through the list, and left linked they would be deleted by it as well.
    keepElements(unit);
    while (unit.count() > 0) unit.decls.detachHead();
}
