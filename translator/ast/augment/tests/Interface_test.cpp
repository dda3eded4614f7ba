// The two ends of a module pass: the trees sent (VAR_T wrapped in VAL_T)
// and the result trees turned into statements, module temporaries and,
// once per run, header text; malformed results as module errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "oxr/Module.h"
#include "oxr/OXR.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/tests/pdb_test_file.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/augment/Bindings.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/augment/Interface.h"
#include "translator/driver/RunView.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"

using namespace treetest;

namespace {

// Trees in the OXR text format, read as a module's result is read.
OXR* parse(const std::string& text) {
    // mkstemp writes the chosen name over the six X's, so this must be a writable array; the
    // stream, the Module and unlink then all use that name.
    char name[] = "/tmp/tavo_iface_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    // The descriptor served only to create the file; the text goes in through a stream that opens
    // the file again by name.
    close(fd);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the Module reads it.
    std::ofstream(name) << text;
    // The trees read belong to the caller; the bindings read stay valid
    // after the module goes.
    OXR* t = Module(name, nullptr).fromText();
    unlink(name);
    return t;
}

// Follows the sibling chain from t, so a list of several trees prints one after the other; a null
// t gives an empty string.
std::string text(OXR* t) {
    std::ostringstream s;
    for (; t; t = t->nextSibling()) t->OXR2Text(s, 10), s << "\n";
    return s.str();
}

// Gives each test its own program, unit and state, with x at handle 1 and i at handle 2. The trees
// in the tests rely on these numbers: LINK_A = 1 means x and LINK_A = 2 means i.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Being static, the file is created once for the process and shared by the tests; it is
        // made current again before each one.
        static file_obj* f = pdb_test_new_file("interface_test.c");
        pdb_test_make_current(f);
        dbl = new DbType(T_DOUBLE);
        integer = new DbType(T_INT);
        // The prefix shows up in the names of module temporaries: !!active_t1 comes out as
        // g_active_t1.
        runview::options().prefix = "g_";
        runview::options().optionFlags = 0;
        // A program of its own: no handles, no bindings made yet.
        program = new Program();
        unit = new TranslationUnit(*program, OXRString("t.c"));
        program->addUnit(*unit);
        // The names that placeholders refer to: !!active_t1 looks up "active", !!gvec_tmp looks up
        // "gvec". The leading digit of "0type" matters only to the last malformed case.
        program->typeSpecs.add(new TypeSpec("active", "scope=local type=active shape=scalar"));
        program->typeSpecs.add(new TypeSpec("gvec", "scope=local type=float shape=array,4,3"));
        program->typeSpecs.add(new TypeSpec("0type", "scope=local type=float shape=scalar"));
        x = new VarExpression(OXRString("x"), dbl);
        i = new VarExpression(OXRString("i"), integer);
        // The order of these two calls fixes the handle numbers; swapping them would exchange x
        // and i in the trees.
        HandleTable::add(x); // 1
        HandleTable::add(i); // 2
        state = new AugmentState(unit);
    }
    // Options and handle table outlive the fixture object, so both are reset here; with the table
    // cleared, the next SetUp numbers its handles from 1 again.
    void TearDown() override {
        runview::options().prefix = "";
        HandleTable::clear();
        delete state;
    }

    // The C text of one converted result node.
    std::string c(const std::string& tree) {
        // A new Interface for each tree, over the state shared by the whole test.
        Interface iface(*state);
        UnparseState us;
        std::string b;
        OXR* t = parse(tree);
        Expression* e = iface.postWalk(t);
        // The text must be taken before either tree is released. The result tree and the
        // expression made from it are separate and are freed separately.
        e->unparse(&b, us);
        t->tfree();
        releaseTree(*e);
        return squeeze(b);
    }

    DbType* dbl = nullptr;
    DbType* integer = nullptr;
    Program* program = nullptr;
    TranslationUnit* unit = nullptr;
    VarExpression* x = nullptr;
    VarExpression* i = nullptr;
    AugmentState* state = nullptr;
};

// The wrapping is expected both inside a tree and at the top level, while LOC_T and CONST_T stay
// as they are. Handles 3 and 4 are not in the table: the numbers are expected to pass through
// unchanged.
TEST_F(InterfaceTest, PreprocessWrapsEveryVariableInAValueNode) {
    Interface iface(*state);
    OXR* t =
        iface.preprocess(parse("[ ASSGN_T [ VAR_T [+ LINK_A = 1 +] ] [ MUL_T [ VAR_T [+ LINK_A = 3 +] ] [ "
                               "CONST_T [+ VALUE_A = 2 +] ] ] ]\n"
                               "[ VAR_T [+ LINK_A = 4 +] ] [ LOC_T [+ LINK_A = 2 +] ]\n"));
    EXPECT_EQ(
        squeeze(text(t)),
        squeeze("[ ASSGN_T [ VAL_T [ VAR_T [+ LINK_A = 1 +] ] ] [ MUL_T [ VAL_T [ VAR_T [+ LINK_A = 3 +] ] ]"
                " [ CONST_T [+ VALUE_A = 2 +] ] ] ]\n"
                "[ VAL_T [ VAR_T [+ LINK_A = 4 +] ] ]\n[ LOC_T [+ LINK_A = 2 +] ]\n"));
    EXPECT_EQ(iface.preprocess(nullptr), nullptr);
    // Only the returned list is freed; the parsed input was handed over to preprocess and no
    // pointer to it is kept here.
    t->tfree();
}

// VAL_T becomes DERIV_val and DERIV_T takes its field from NAME_A, so grad gives DERIV_grad, with
// an & in front when REFERENCE_A is set. Subscripts come out in reverse: the list 1, 2 on
// !!gvec_tmp is written [2][1].
TEST_F(InterfaceTest, ResultNodesBecomeExpressions) {
    struct Case {
        const char* tree;
        const char* c;
    } cases[] = {
        {"[ ASSGN_T [ VAL_T [ VAR_T [+ LINK_A = 1 +] ] ] [ ADD_T [ VAL_T [ VAR_T [+ LINK_A = 1 +] ] ]"
         " [ MUL_T [ LOC_T [+ LINK_A = 2 +] ] [ CONST_T [+ VALUE_A = 2.0 +] ] ] ] ]",
         "DERIV_val(x)=DERIV_val(x)+i*2.0"},
        {"[ CALL_T [ NAME_T [+ NAME_A = ad_grad_axpy_1 +] ] [ LIST_T [ DERIV_T [+ NAME_A = grad +]"
         " [ VAR_T [+ LINK_A = 1 +] ] ] [ MINUS_T [ LOC_T [+ LINK_A = 2 +] ] ] ] ]",
         "ad_grad_axpy_1(DERIV_grad(x),-i)"},
        {"[ DERIV_T [+ NAME_A = grad +] [+ REFERENCE_A = 1 +] [ VAR_T [+ LINK_A = 1 +] ] ]",
         "&DERIV_grad(x)"},
        {"[ SUB_T [ CONST_T [+ VALUE_A = !!l +] ] [ CONST_T [+ VALUE_A = !!t +] ] ]", "5-15"},
        {"[ VAR_T [+ NAME_A = !!active_t1 +] ]", "g_active_t1"},
        {"[ LOC_T [+ NAME_A = !!gvec_tmp +] [ LIST_T [ CONST_T [+ VALUE_A = 1 +] ] [ CONST_T [+ VALUE_A = 2 "
         "+] ] ] ]",
         "g_gvec_tmp[2][1]"},
    };
    for (const Case& k : cases) EXPECT_EQ(c(k.tree), k.c) << k.tree;
    // The integer-valued operators have no name in the text format; a tree
    // built in memory still converts them.
    OXR* mod = new OXR(OPC_MODULO, nullptr);
    // Attributes are strings, handles included: "2" is looked up as i.
    OXR* left = new OXR(LOC_T, nullptr);
    left->addAttr(LINK_A, "2");
    OXR* right = new OXR(CONST_T, nullptr);
    right->addAttr(VALUE_A, "3");
    // Operand order is sibling order: the first child is the left operand, its sibling the right
    // one, giving i%3 and not 3%i.
    mod->setFirstChild(left);
    left->setNextSibling(right);
    Interface iface(*state);
    UnparseState us;
    std::string b;
    Expression* e = iface.postWalk(mod);
    e->unparse(&b, us);
    EXPECT_EQ(squeeze(b), "i%3");
    mod->tfree();
    releaseTree(*e);
}

// Four trees give three statements, since BIND_T is a binding and makes none. active_t1 is named
// in two assignments but declared once, so two temporaries remain.
TEST_F(InterfaceTest, ResultsBecomeStatementsAndTemporariesAreDeclaredOnce) {
    OXR* result = parse(
        "[ BIND_T [+ AD_TYPE_x = scope=local type=float shape=scalar +] ]\n"
        "[ ASSGN_T [ VAR_T [+ NAME_A = !!active_t1 +] ] [ VAL_T [ VAR_T [+ LINK_A = 1 +] ] ] ]\n"
        "[ ASSGN_T [ VAR_T [+ NAME_A = !!active_t2 +] ] [ VAR_T [+ NAME_A = !!active_t1 +] ] ]\n"
        "[ STMTS_T [ CONST_T [+ VALUE_A = 1 +] ] [ CONST_T [+ VALUE_A = 2 +] ] [ STMTS_T ] ]\n");
    OXRList returned(LIST_OWNS_ELEMENTS);
    Interface iface(*state);
    iface.postprocess(result, returned);
    result->tfree();
    // The state's lists only refer to what they hold.
    struct Release {
        // A destructor does the release because a failing ASSERT_ returns from the test at once,
        // and the statements made must be freed on that path too.
        AugmentState& s;
        ~Release() {
            // The pointers of both lists are gathered first and released in one call; getDecl
            // returning null ends each walk.
            std::vector<Node*> made;
            for (DeclarationList* l : {&s.results, &s.tempDecls})
                for (int k = 0; Declaration* d = l->getDecl(k); k++) made.push_back(d);
            releaseTrees(made);
        }
    } release{*state};
    // ASSERT_ rather than EXPECT_, since the lines below index the list and cast its elements.
    ASSERT_EQ(state->results.count(), 3);
    EXPECT_EQ(state->results.getDecl(0)->isA(), ISA_EXPRESSION_STATEMENT);
    EXPECT_EQ(state->results.getDecl(1)->isA(), ISA_EXPRESSION_STATEMENT);
    ASSERT_EQ(state->results.getDecl(2)->isA(), ISA_BLOCK_STATEMENT);
    // The empty nested STMTS_T counts as an element of its own beside the two constants.
    EXPECT_EQ(static_cast<BlockStatement*>(state->results.getDecl(2))->body->count(), 3);
    ASSERT_EQ(state->tempDecls.count(), 2);
    EXPECT_STREQ(static_cast<StringDeclaration*>(state->tempDecls.getDecl(0))->text,
                 "DERIV_TYPE  g_active_t1;");
    EXPECT_STREQ(static_cast<StringDeclaration*>(state->tempDecls.getDecl(1))->text,
                 "DERIV_TYPE  g_active_t2;");
}

// AD_VAR_count names its type through typename=t, which AD_TYPE_t defines; type=float is written
// as double. The default 1.5 appears in neither of the two declarations checked.
TEST_F(InterfaceTest, HeaderTextIsAddedOnceAndGlobalsAreDeclaredExtern) {
    OXRList returned(LIST_OWNS_ELEMENTS);
    returned.add(new StringPair("AD_TYPE_t", "scope=global type=float shape=scalar"));
    returned.add(new StringPair("AD_VAR_count", "typename=t default=1.5"));
    {
        Interface iface(*state);
        iface.postprocess(nullptr, returned);
    }
    // Taken after the first pass, to be compared with the count after the second.
    int pieces = Program::getHeader().count();
    EXPECT_GT(pieces, 5);
    // The global is defined in the main unit and declared in the header.
    std::string header;
    for (int k = 0; k < pieces; k++) {
        Declaration* d = Program::getHeader().getDecl(k);
        if (d->isA() == ISA_STRING_DECLARATION)
            header += static_cast<const char*>(static_cast<StringDeclaration*>(d)->text);
    }
    EXPECT_NE(header.find("extern double  count;\n"), std::string::npos);
    // The definition is appended to the unit, so it is looked for at the end.
    Declaration* last = unit->getDecl(unit->count() - 1);
    ASSERT_EQ(last->isA(), ISA_STRING_DECLARATION);
    EXPECT_STREQ(static_cast<StringDeclaration*>(last)->text, "double  count;\n");
    {
        // A second pass without any AD_TYPE_ binding adds nothing.
        OXRList none(LIST_OWNS_ELEMENTS);
        Interface iface(*state);
        iface.postprocess(nullptr, none);
    }
    EXPECT_EQ(Program::getHeader().count(), pieces);
}

// The messages are patterns, hence the escaped parentheses, and may match just a part of the text.
// A bad LINK_A is refused even on a CONST_T that has a usable VALUE_A, and a subscript constant
// such as 1];x[2 is refused before it can reach the generated C.
TEST_F(InterfaceTest, MalformedResultsAreModuleErrors) {
    struct Case {
        const char* tree;
        const char* message;
    } cases[] = {
        {"[ VAR_T [+ LINK_A = 99 +] ]", "Module error: unknown LINK_A 99"},
        {"[ LOC_T [+ LINK_A = 1x +] ]", "Module error: unknown LINK_A 1x"},
        {"[ CONST_T [+ VALUE_A = 1.0 +] [+ LINK_A = -1 +] ]", "Module error: unknown LINK_A -1"},
        {"[ VAR_T [+ NAME_A = x +] ]", "Module error: VAR_T node with neither LINK_A"},
        {"[ VAL_T ]", "Module error: VAL_T node without its first child"},
        {"[ ADD_T [ CONST_T [+ VALUE_A = 1 +] ] ]", "Module error: ADD_T node without its second child"},
        {"[ ASSGN_T ]", "Module error: ASSGN_T node without its first child"},
        {"[ CALL_T [ NAME_T [+ NAME_A = f +] ] ]", "Module error: CALL_T node without its second child"},
        {"[ CALL_T [ NAME_T [+ NAME_A = f +] ] [ CONST_T [+ VALUE_A = 1 +] ] ]",
         "Module error: CALL_T node without LIST_T"},
        {"[ CALL_T [ NAME_T [+ NAME_A = f;g +] ] [ LIST_T ] ]", "\"f;g\" is not a C identifier"},
        {"[ CONST_T ]", "Module error: CONST_T node without VALUE_A"},
        {"[ CONST_T [+ VALUE_A = !!q +] ]", "Module error: unknown constant placeholder !!q"},
        {"[ CONST_T [+ VALUE_A = !!p1 +] ]", "Module error: CONST_T node holds a placeholder"},
        {"[ OP_T [+ LINK_A = 1 +] ]", "Module error: a result holds a node of type OP_T \\(52\\)"},
        {"[ FOO_T ]", "Module error: a result holds a node of type INVALID_T \\(0\\)"},
        {"[ DERIV_T [+ NAME_A = a-b +] [ VAR_T [+ LINK_A = 1 +] ] ]", "field \"a-b\" is not a C identifier"},
        {"[ VAR_T [+ NAME_A = !!active_t_1 +] ]", "Module error!  var name format incorrect: !!active_t_1"},
        {"[ VAR_T [+ NAME_A = !!activet1 +] ]", "Module error!  var name format incorrect: !!activet1"},
        {"[ VAR_T [+ NAME_A = !!nosuch_t1 +] ]", "Module error! type name not defined: nosuch"},
        {"[ VAR_T [+ NAME_A = !!gvec_t +] [ LIST_T [ LOC_T [+ LINK_A = 2 +] ] ] ]", "not a constant"},
        {"[ VAR_T [+ NAME_A = !!gvec_t +] [ LIST_T [ CONST_T [+ VALUE_A = 1];x[2 +] ] ] ]", "not a constant"},
    };
    for (const Case& k : cases) expectFatal([&] { c(k.tree); }, k.message);
    // Nesting deeper than any statement needs is refused, not recursed into.
    for (int type : {STMTS_T, MINUS_T}) {
        // Builds a chain of 20001 nodes, each the only child of the one above. STMTS_T nests
        // statements and MINUS_T nests expressions, so both kinds of conversion are tried.
        OXR* top = new OXR(type);
        OXR* n = top;
        for (int k = 0; k < 20000; k++) {
            // This c is a node and hides the fixture's method c() inside the loop.
            OXR* c = new OXR(type);
            n->setFirstChild(c);
            n = c;
        }
        expectFatal(
            [&] {
                Interface iface(*state);
                DeclarationList l(LIST_OF_REFERENCES);
                iface.fromOXR(l, top);
            },
            "Module error: a result tree is nested deeper than");
        top->tfree();
    }
    // With an empty prefix a type name beginning with a digit makes no
    // identifier.
    runview::options().prefix = "";
    // With the prefix g_ the name would be g_0type_3, a valid identifier, and the check would not
    // be reached.
    expectFatal([&] { c("[ VAR_T [+ NAME_A = !!0type_3 +] ]"); },
                "the module temporary \"0type_3\" is not a C identifier");
}

} // namespace
