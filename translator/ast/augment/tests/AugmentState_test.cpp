// The augmentation state: run-time calls of active variables under pointer
// derivatives, links and their export, and what leaving a function resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/tests/pdb_test_file.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/augment/ModulePass.h"
#include "translator/driver/InitFile.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/RunView.h"
#include "translator/driver/tests/DriverTestSupport.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"

namespace {

// Fixture for trees built by hand: a test makes a function body from the helpers, lets walk()
// drive an AugmentState over it, and compares the text of describe() with the expected sequence of
// elements and inserted run-time calls.
class AugmentStateTest : public ::testing::Test {
protected:
    // The file object is static, so it is made once and made current again for each test. The
    // option flags and the group mode belong to the run, not to the fixture, so both are set here.
    // A test that needs other flags overwrites them after this.
    void SetUp() override {
        static file_obj* f = pdb_test_new_file("augment_test.c");
        pdb_test_make_current(f);
        dbl = new DbType(T_DOUBLE);
        integer = new DbType(T_INT);
        runview::options().optionFlags = 1 << OPT_POINTER_DERIV;
        runview::groupMode() = 0;
    }
    // Puts the run-wide settings back to 0, so a test that changed them does not affect the next,
    // and releases the kept trees. It runs after the test body has returned, when the test's local
    // objects are already gone.
    void TearDown() override {
        runview::options().optionFlags = 0;
        runview::groupMode() = 0;
        treetest::releaseTrees(built);
        built.clear();
    }

    // The function bodies made and the other trees the test keeps to the
    // end, freed then with everything below them.
    std::vector<Node*> built;
    // Pass only the root of a tree, or a node that stands in no tree. Releasing a root frees what
    // is below it, so a nested node kept as well would be released twice.
    template <class T>
    T& keep(T& n) {
        built.push_back(&n);
        return n;
    }

    // Makes a new node at each call, so one name used twice gives two nodes and neither tree
    // shares a part with the other. Without a type the variable is a double.
    VarExpression& var(const char* name, DbType* t = nullptr) {
        return *new VarExpression(OXRString(name), t ? t : dbl);
    }
    // double <name>; with its declarator expression in *expr.
    VarDeclaration& decl(const char* name, Expression** expr) {
        // The expression handed out is the same node the declarator holds, not a copy. It belongs
        // to the declaration, so callers must not keep or free it.
        VarExpression& v = var(name);
        *expr = &v;
        return *new VarDeclaration(*new DeclSpec(dbl, 0), *new Declarator(v, Expression::nil));
    }
    // A statement standing for any other statement: "<name>;".
    Declaration& stmt(const char* name) { return *new ExpressionStatement(var(name, integer)); }

    // The elements of a scope, one word each: "decl", the text of an
    // expression statement, "return", "break", "continue", and nested
    // bodies in braces.
    std::string describe(DeclarationList& l) {
        // Works recursively and reads only the list as it stands, so the position of each inserted
        // call shows in the text. For example, a body with a declaration of x, its call and a
        // return gives "decl; AD_VAR_INIT(x); return".
        std::string out;
        UnparseState us;
        for (int i = 0; i < l.count(); i++) {
            Declaration& d = *l.getDecl(i);
            if (!out.empty()) out += "; ";
            switch (d.isA()) {
                case ISA_EXPRESSION_STATEMENT: {
                    std::string b;
                    static_cast<ExpressionStatement&>(d).expr->unparse(&b, us);
                    std::string t;
                    // Blanks are dropped from the unparsed expression, so the expected texts do
                    // not depend on how the unparser spaces a call.
                    for (char c : b)
                        if (c != ' ') t += c;
                    out += t;
                    break;
                }
                case ISA_RETURN_STATEMENT:
                    out += "return";
                    break;
                case ISA_BREAK_STATEMENT:
                    out += "break";
                    break;
                case ISA_CONTINUE_STATEMENT:
                    out += "continue";
                    break;
                case ISA_IF_STATEMENT:
                    // Only the then part is described; an else part would go unnoticed. The trees
                    // here are made by ifThen(), which gives none.
                    out += "if{" + describe(*static_cast<IfStatement&>(d).thenPart) + "}";
                    break;
                case ISA_WHILE_STATEMENT:
                    out += "while{" + describe(*static_cast<WhileStatement&>(d).body) + "}";
                    break;
                case ISA_SWITCH_STATEMENT:
                    out += "switch{" + describe(*static_cast<SwitchStatement&>(d).body) + "}";
                    break;
                default:
                    // An element of an unforeseen kind shows as "?" and so fails the comparison
                    // instead of vanishing from the text.
                    out += d.isDecl() ? "decl" : "?";
            }
        }
        return out;
    }

    // The walk of the list walk, as far as this state sees it: scopes
    // pushed and popped, the current element set, active variables and
    // exits registered, nested bodies walked.
    void walk(AugmentState& as, DeclarationList& l) {
        as.pushScope(l);
        // The count is read once, before the first element, so anything appended to the list
        // during the loop is not visited as if it had been in the source.
        int n = l.count();
        for (int i = 0; i < n; i++) {
            Declaration& d = *l.getDecl(i);
            // Must come before anything is registered for the element: the state ties what follows
            // to the current one, as the links test shows, where the new link's stmt is the
            // declaration last set here.
            as.setCurDecl(d);
            switch (d.isA()) {
                case ISA_VAR_DECLARATION:
                    // Takes the first declarator only, which is enough because decl() makes one
                    // per declaration. The type is not looked at: a variable declared in a walked
                    // list is registered as active whatever it is.
                    as.addActiveVar(*static_cast<VarDeclaration&>(d).getDeclarator(0)->pExpr);
                    break;
                case ISA_RETURN_STATEMENT:
                case ISA_BREAK_STATEMENT:
                case ISA_CONTINUE_STATEMENT:
                    as.addExit(d);
                    break;
                case ISA_IF_STATEMENT:
                    // The nested scope is pushed and popped inside this call, so the enclosing
                    // scope is on top again when the loop goes on with the next element.
                    walk(as, *static_cast<IfStatement&>(d).thenPart);
                    break;
                case ISA_WHILE_STATEMENT:
                    walk(as, *static_cast<WhileStatement&>(d).body);
                    break;
                case ISA_SWITCH_STATEMENT:
                    walk(as, *static_cast<SwitchStatement&>(d).body);
                    break;
                default:
                    break;
            }
        }
        // Closes the scope pushed at the start. The tests read the list only after this, when the
        // calls for the scope's variables are in place.
        as.popScope();
    }

    // The list owns its elements, and a body nested in a statement goes with that statement. A
    // list made here that ends up in no statement has to be passed to keep().
    DeclarationList& body(std::initializer_list<Declaration*> items) {
        DeclarationList& l = *new DeclarationList(LIST_OWNS_ELEMENTS);
        for (Declaration* d : items) l.add(*d);
        return l;
    }
    // Marks the list as the outermost body of a function and keeps it as a root, so its nested
    // bodies are built with body() instead.
    DeclarationList& functionBody(std::initializer_list<Declaration*> items) {
        DeclarationList& l = body(items);
        l.setFlag(NODE_FUNCTION_BODY);
        return keep(l);
    }
    Declaration* ifThen(DeclarationList& then) {
        return new IfStatement(var("c", integer), then, DeclarationList::nil);
    }

    DbType* dbl = nullptr;
    DbType* integer = nullptr;
};

// The return leaves two scopes, so y and then x are released in front of it, the inner scope
// first. Nothing follows the return in that body, while the end of f, reached when the if is not
// taken, releases x once more on its own path.
TEST_F(AugmentStateTest, VariablesAreCreatedAfterTheDeclarationsAndReleasedAtEveryExit) {
    Expression *x, *y;
    DeclarationList& inner = body({&decl("y", &y), new ReturnStatement(Expression::nil)});
    DeclarationList& f = functionBody({&decl("x", &x), &stmt("s1"), ifThen(inner), &stmt("s2")});
    AugmentState as;
    walk(as, f);
    EXPECT_EQ(describe(f),
              "decl; AD_VAR_INIT(x); s1; "
              "if{decl; AD_VAR_INIT(y); AD_VAR_FINAL(y); AD_VAR_FINAL(x); return}; s2; AD_VAR_FINAL(x)");
}

TEST_F(AugmentStateTest, WithoutPointerDerivativesNothingIsInserted) {
    // Turns off the option SetUp set. walk() still registers both variables and the return, so it
    // is the state itself that must leave the calls out.
    runview::options().optionFlags = 0;
    Expression *x, *y;
    DeclarationList& inner = body({&decl("y", &y), new ReturnStatement(Expression::nil)});
    DeclarationList& f = functionBody({&decl("x", &x), &stmt("s1"), ifThen(inner)});
    AugmentState as;
    walk(as, f);
    EXPECT_EQ(describe(f), "decl; s1; if{decl; return}");
}

// x lives in the function, t in the loop body and s in the switch body. The calls in front of an
// exit show which scopes it leaves: a break in the loop releases t only, a return releases t and
// then x, and a break in the switch releases s only.
TEST_F(AugmentStateTest, BreakAndContinueLeaveTheScopesUpToTheirLoop) {
    struct Case {
        const char* name;
        bool inSwitch;
        int exitKind;
        const char* expected;
    };
    // In the switch rows AD_VAR_FINAL(s) also stands after the break or continue: the end of a
    // scope gets its calls even when its last element is such an exit. Only a return as last
    // element makes them fall away, as the other tests show.
    const Case cases[] = {
        {"break in loop", false, ISA_BREAK_STATEMENT,
         "decl; AD_VAR_INIT(x); while{decl; AD_VAR_INIT(t); if{AD_VAR_FINAL(t); break}; AD_VAR_FINAL(t)}; "
         "AD_VAR_FINAL(x)"},
        {"continue in loop", false, ISA_CONTINUE_STATEMENT,
         "decl; AD_VAR_INIT(x); while{decl; AD_VAR_INIT(t); if{AD_VAR_FINAL(t); continue}; AD_VAR_FINAL(t)}; "
         "AD_VAR_FINAL(x)"},
        {"return in loop", false, ISA_RETURN_STATEMENT,
         "decl; AD_VAR_INIT(x); while{decl; AD_VAR_INIT(t); if{AD_VAR_FINAL(t); AD_VAR_FINAL(x); return}; "
         "AD_VAR_FINAL(t)}; AD_VAR_FINAL(x)"},
        {"break in switch", true, ISA_BREAK_STATEMENT,
         "decl; AD_VAR_INIT(x); while{decl; AD_VAR_INIT(t); switch{decl; AD_VAR_INIT(s); AD_VAR_FINAL(s); "
         "break; AD_VAR_FINAL(s)}; AD_VAR_FINAL(t)}; AD_VAR_FINAL(x)"},
        // A continue leaves the loop body, not only the switch.
        {"continue in switch", true, ISA_CONTINUE_STATEMENT,
         "decl; AD_VAR_INIT(x); while{decl; AD_VAR_INIT(t); switch{decl; AD_VAR_INIT(s); AD_VAR_FINAL(s); "
         "AD_VAR_FINAL(t); continue; AD_VAR_FINAL(s)}; AD_VAR_FINAL(t)}; AD_VAR_FINAL(x)"},
    };
    for (const Case& c : cases) {
        Expression *x, *t, *s;
        // The cast gives the conditional the common type Declaration*. Pointers to two different
        // statement classes have none of their own, so the expression would not compile without
        // it.
        Declaration* exit = c.exitKind == ISA_BREAK_STATEMENT ? static_cast<Declaration*>(new BreakStatement)
            : c.exitKind == ISA_CONTINUE_STATEMENT ? static_cast<Declaration*>(new ContinueStatement)
                                                   : new ReturnStatement(Expression::nil);
        Declaration* inner;
        // The switch holds the exit directly beside its own variable s, while the if body holds
        // nothing but the exit, so there the exit leaves a scope without variables first. s is set
        // only in the switch rows and is not read.
        if (c.inSwitch)
            inner = new SwitchStatement(var("k", integer), body({&decl("s", &s), exit}));
        else
            inner = ifThen(body({exit}));
        DeclarationList& loop = body({&decl("t", &t), inner});
        DeclarationList& f = functionBody({&decl("x", &x), new WhileStatement(var("c", integer), loop)});
        AugmentState as;
        walk(as, f);
        EXPECT_EQ(describe(f), c.expected) << c.name;
    }
}

// Three ends of a scope: after a return the calls are not repeated, a list with nothing but a
// declaration gets both calls right behind it, and an empty list stays empty.
TEST_F(AugmentStateTest, ScopeEndsThatNeedNoFinals) {
    Expression *x, *y;
    DeclarationList& endsInReturn =
        functionBody({&decl("x", &x), &stmt("s"), new ReturnStatement(Expression::nil)});
    // These two lists stand in no statement and are not function bodies, so they are kept by hand.
    DeclarationList& onlyDecl = keep(body({&decl("y", &y)}));
    DeclarationList& empty = keep(body({}));
    // One state walks the three lists in turn, so popScope must leave nothing of a list behind. If
    // x survived the first walk, its call would turn up in the second.
    AugmentState as;
    walk(as, endsInReturn);
    walk(as, onlyDecl);
    walk(as, empty);
    EXPECT_EQ(describe(endsInReturn), "decl; AD_VAR_INIT(x); s; AD_VAR_FINAL(x); return");
    EXPECT_EQ(describe(onlyDecl), "decl; AD_VAR_INIT(y); AD_VAR_FINAL(y)");
    EXPECT_EQ(describe(empty), "");
}

TEST_F(AugmentStateTest, ArraysAreNamedWithoutSubscripts) {
    VarExpression& a = var("a");
    // The array expression is put into no declaration or statement, so no tree would free it; it
    // is kept as a root of its own.
    ArrayExpression& arr = keep(*new ArrayExpression(a, Expression::nil, dbl));
    DeclarationList& f = functionBody({&stmt("s")});
    AugmentState as;
    as.pushScope(f);
    // No element is current and the list has no declaration, so the init call goes in front of the
    // first statement and the final call to the end. Arrays get calls of their own names, with the
    // bare array as argument.
    as.addActiveVar(arr);
    as.popScope();
    EXPECT_EQ(describe(f), "AD_ARRAY_INIT(a); s; AD_ARRAY_FINAL(a)");
}

TEST_F(AugmentStateTest, ActiveParametersAreInitializedBeforeTheFirstStatement) {
    Expression* p;
    VarExpression& a = var("a");
    ArrayExpression& arr = *new ArrayExpression(a, Expression::nil, dbl);
    // Neither an array parameter (it points to the caller's objects) nor
    // an unnamed one gets a call.
    Expression* unnamed;
    // Of the four parameters only p qualifies: n is an int, arr is an array and the last has an
    // empty name. The list is kept apart from both bodies because it is used for each of them.
    DeclarationList& params = keep(body(
        {&decl("p", &p),
         new VarDeclaration(*new DeclSpec(integer, 0), *new Declarator(var("n", integer), Expression::nil)),
         new VarDeclaration(*new DeclSpec(dbl, 0), *new Declarator(arr, Expression::nil)),
         &decl("", &unnamed)}));
    Expression* x;
    DeclarationList& f = functionBody({&decl("x", &x), &stmt("s")});
    DeclarationList& empty = functionBody({});
    AugmentState as;
    // The scope must be pushed first, since the calls go into the list on top. x is deliberately
    // not registered, so the parameter's call stands alone behind the declaration.
    as.pushScope(f);
    as.addParamInits(params);
    as.popScope();
    as.pushScope(empty);
    as.addParamInits(params);
    as.popScope();
    EXPECT_EQ(describe(f), "decl; AD_PARAM_INIT(p); s");
    // A body without any element still gets the call. Parameters have an init call here but no
    // final one.
    EXPECT_EQ(describe(empty), "AD_PARAM_INIT(p)");
}

TEST_F(AugmentStateTest, FileLevelVariablesGoToTheUnitsInitAndFinalFunctions) {
    Program program;
    TranslationUnit unit(program, "unit.c");
    Expression* g;
    unit.add(decl("g", &g));
    AugmentState as(&unit);
    // What the walk prints is captured and dropped, so it does not mix with the test's own output.
    testing::internal::CaptureStdout();
    walk(as, unit);
    testing::internal::GetCapturedStdout();
    // These checks stop the test on failure, because the lines below dereference both functions.
    ASSERT_NE(unit.pinitFunc, nullptr);
    ASSERT_NE(unit.pfinalFunc, nullptr);
    EXPECT_EQ(describe(*unit.pinitFunc->body), "AD_VAR_INIT(g)");
    EXPECT_EQ(describe(*unit.pfinalFunc->body), "AD_VAR_FINAL(g)");
    // Nothing stands at file scope but the declaration and the two functions.
    EXPECT_EQ(unit.count(), 3);
    EXPECT_EQ(unit.getDecl(0)->isA(), ISA_VAR_DECLARATION);
    // The unit is a local object and would be gone by the time of TearDown, so its trees are
    // released here rather than through the kept roots.
    treetest::releaseTrees({}, {&unit});
}

// A variable declared after a statement is created right after its
// declaration, where it is in scope (C99 and C++); C++ creates every
// variable right after its declaration. An exit before a declaration leaves
// before the variable exists.
TEST_F(AugmentStateTest, LateDeclarationsAreCreatedWhereTheyStand) {
    // x and y open the body, so in C their calls wait until both are declared, while in C++ each
    // follows its own declaration. The return inside the if comes before z and releases x and y
    // only; the later one releases z too. Within one scope the final calls follow the order of
    // declaration. Since w stands behind the last return, the body does not end in a return and
    // its end gets calls again.
    const struct {
        bool cplusplus;
        const char* expected;
    } cases[] = {
        {false,
         "decl; decl; AD_VAR_INIT(x); AD_VAR_INIT(y); s1; if{AD_VAR_FINAL(x); AD_VAR_FINAL(y); return}; "
         "decl; AD_VAR_INIT(z); s2; AD_VAR_FINAL(x); AD_VAR_FINAL(y); AD_VAR_FINAL(z); return; decl; "
         "AD_VAR_INIT(w); AD_VAR_FINAL(x); AD_VAR_FINAL(y); AD_VAR_FINAL(z); AD_VAR_FINAL(w)"},
        {true,
         "decl; AD_VAR_INIT(x); decl; AD_VAR_INIT(y); s1; if{AD_VAR_FINAL(x); AD_VAR_FINAL(y); return}; "
         "decl; AD_VAR_INIT(z); s2; AD_VAR_FINAL(x); AD_VAR_FINAL(y); AD_VAR_FINAL(z); return; decl; "
         "AD_VAR_INIT(w); AD_VAR_FINAL(x); AD_VAR_FINAL(y); AD_VAR_FINAL(z); AD_VAR_FINAL(w)"},
    };
    for (const auto& c : cases) {
        // Both flags are built anew for each row, as the C++ bit of one row must not stay set for
        // the next.
        runview::options().optionFlags = (1 << OPT_POINTER_DERIV) | (c.cplusplus ? 1 << OPT_CPLUSPLUS : 0);
        Expression *x, *y, *z, *w;
        DeclarationList& f =
            functionBody({&decl("x", &x), &decl("y", &y), &stmt("s1"),
                          ifThen(body({new ReturnStatement(Expression::nil)})), &decl("z", &z), &stmt("s2"),
                          new ReturnStatement(Expression::nil), &decl("w", &w)});
        AugmentState as;
        walk(as, f);
        EXPECT_EQ(describe(f), c.expected) << (c.cplusplus ? "C++" : "C");
    }
}

TEST_F(AugmentStateTest, LinksAreExportedFlatOrByGroup) {
    // Without pointer derivatives no run-time calls are inserted, which leaves the links as the
    // only thing tested.
    runview::options().optionFlags = 0;
    DeclarationList& f = functionBody({});
    std::vector<Declaration*> assigns;
    for (int i = 0; i < 4; i++) {
        Declaration* s = new ExpressionStatement(*new AssignExpression(var("x"), var("y")));
        f.add(*s);
        assigns.push_back(s);
    }
    AugmentState as;
    as.pushScope(f);
    // With no link registered the export is still a tree, a statement list without children. The
    // caller owns what toOXR() returns and frees it with tfree().
    OXR* none = as.toOXR();
    EXPECT_EQ(none->type(), STMTS_T);
    EXPECT_EQ(none->firstChild(), nullptr);
    none->tfree();
    // The first three links form one group, opened by the first and closed by the third. The
    // fourth is first and last at once, a group of one.
    const int flags[] = {LINK_FIRST, 0, LINK_LAST, LINK_FIRST | LINK_LAST};
    for (int i = 0; i < 4; i++) {
        // The link takes its statement from the current element and its list from the scope on
        // top, so both have to be set before addLink().
        as.setCurDecl(*assigns[i]);
        as.addLink(LINK_KIND_ASSIGN);
        EXPECT_EQ(as.curLink->stmt, assigns[i]);
        EXPECT_EQ(as.curLink->list, &f);
        as.curLink->groupFlags = flags[i];
    }
    auto children = [](OXR* n) {
        std::vector<OXR*> out;
        for (OXR* c = n->firstChild(); c; c = c->nextSibling()) out.push_back(c);
        return out;
    };
    OXR* sent = as.toOXR();
    std::vector<OXR*> flat = children(sent);
    ASSERT_EQ(flat.size(), 4u);
    for (OXR* c : flat) EXPECT_EQ(c->type(), ASSGN_T);
    // Each pass numbers its handles from 1 again.
    int handles = HandleTable::count();
    EXPECT_GT(handles, 0);
    // The flags stored in the links matter only at the export, so the same links can be sent a
    // second time in the other mode without being registered again.
    runview::groupMode() = 1;
    sent->tfree();
    sent = as.toOXR();
    std::vector<OXR*> grouped = children(sent);
    // The count is the same as after the first export, not twice as high: the handles of the
    // earlier pass have been replaced.
    EXPECT_EQ(HandleTable::count(), handles);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0]->type(), STMTS_T);
    // The group of three is wrapped in a statement list, while the group of one is sent as the
    // bare assignment.
    EXPECT_EQ(children(grouped[0]).size(), 3u);
    EXPECT_EQ(grouped[1]->type(), ASSGN_T);
    sent->tfree();

    // Drops the links, the results and the handles of the function, so that the next one starts
    // with none. The state object itself stays in use.
    as.leaveFunc();
    EXPECT_EQ(as.curLink, nullptr);
    EXPECT_EQ(as.links.getCount(), 0);
    EXPECT_EQ(as.results.count(), 0);
    EXPECT_EQ(HandleTable::count(), 0);
}

class BindingsSent : public drivertest::WorkDir {
protected:
    BindingsSent() : WorkDir("tavo_binds") {}
};

TEST_F(BindingsSent, AreTheFixedOnesThenEachModulesSection) {
    // The bindings of a run of its own.
    TreeState run;
    drivertest::writeFile(
        "t.init", "[GENERAL]\noxr_version = 13\nprefix = p_\n[b]\nAD_PREFIX = q_\n[a]\ngrad_max = 3\n");
    // Init data loaded earlier in the run is dropped first, so the sections come from this file
    // alone.
    InitManager& files = runview::options().getInitManager();
    files.unload();
    files.load("t.init");
    runview::options().optionFlags = 1 << OPT_POINTER_DERIV;
    ModuleInfo a("a", "deriv,x"), b("b", "other,2,y");
    // Added in the order a, b, while the file has the section of b first. The expected text has
    // a's grad_max before b's AD_PREFIX, so the order of the modules decides.
    ModuleManager::ofRun().add(&a);
    ModuleManager::ofRun().add(&b);
    ModuleManager::ofRun().order = 2;
    // Reads the flags, the init data, the modules and their order, so all of them must be set
    // before. They are put back before the bindings are looked at, which shows that the list was
    // filled here. The manager is emptied while a and b, which are locals, still exist.
    AugmentState::init();
    ModuleManager::ofRun().flush();
    ModuleManager::ofRun().order = -1;
    runview::options().optionFlags = 0;
    files.unload();
    std::string sent;
    OXRListIterator it(AugmentState::binds());
    while (it) {
        StringPair* p = static_cast<StringPair*>(it++);
        sent += std::string(*p) + "=" + static_cast<const char*>(p->getValue()) + ";";
    }
    // AD_PREFIX appears twice: p_ from the general section among the fixed bindings, then q_ from
    // module b.
    EXPECT_EQ(sent,
              "AD_OXR_VERSION=13;AD_DERIV_ORDER=2;AD_PREFIX=p_;AD_POINTER_DERIV=1;AD_GENERATE_MPI=0;"
              "grad_max=3;AD_PREFIX=q_;");
    // In the file a later pair replaces the fixed binding of its name.
    ModuleManager none;
    // The manager has no modules and there is no tree, so the exchange file written holds the
    // bindings alone.
    ModulePass(none).process(nullptr, AugmentState::binds(), nullptr);
    // Six of the seven pairs are left. The one with p_ is gone, and q_ stands at its own place at
    // the end, not where the fixed binding was.
    EXPECT_EQ(drivertest::readFile(drivertest::exchangeName(0)),
              "[ BIND_T [+ AD_OXR_VERSION = 13 +] [+ AD_DERIV_ORDER = 2 +] [+ AD_POINTER_DERIV = 1 +] "
              "[+ AD_GENERATE_MPI = 0 +] [+ grad_max = 3 +] [+ AD_PREFIX = q_ +]  ] \n");
}

} // namespace
