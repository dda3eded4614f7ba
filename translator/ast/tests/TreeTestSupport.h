#ifndef TAVO_TRANSLATOR_AST_TESTS_TREETESTSUPPORT_H
#define TAVO_TRANSLATOR_AST_TESTS_TREETESTSUPPORT_H

// Helpers of the tests that build and read syntax trees (the tree's own,
// the front end's and the module pass's): real database files to take
// symbols from, a symbol by its name, a run of each test's own, builders
// of small trees and trees as C text. The files,
// working directories and runs that must end with a message are the
// driver tests' (drivertest).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdb/classes/dbclasses.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/tests/DriverTestSupport.h"

namespace treetest {

using drivertest::expectFatal;
using drivertest::readFile;
using drivertest::writeFile;

// Each unit (a name and its C text) is preprocessed and compiled by c2pdb
// in a new directory under /tmp (dir), and the project of the databases in
// the order given is opened. NULL when a step failed (recorded as a
// failure; a missing c2pdb is one).
inline DbProject* openTestDatabases(const char* stem,
                                    const std::vector<std::pair<std::string, const char*>>& units,
                                    std::string& dir) {
    dir.clear();
    std::string c2pdb = std::string(TAVO_HOME_DIR) + "/bin/" TAVO_TEST_ARCH "/c2pdb";
    if (access(c2pdb.c_str(), X_OK) != 0) {
        ADD_FAILURE() << "no " << c2pdb;
        return nullptr;
    }
    std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot make " << tmpl;
        return nullptr;
    }
    dir = name.data();
    std::string proj;
    for (const auto& u : units) {
        std::ofstream(dir + "/" + u.first + ".c") << u.second;
        std::string cmd = "cd '" + dir + "' && cc -E " + u.first + ".c > " + u.first + ".c_2.c && '" + c2pdb +
            "' " + u.first + ".c_2.c";
        if (system(cmd.c_str()) != 0) {
            ADD_FAILURE() << cmd;
            return nullptr;
        }
        proj += dir + "/" + u.first + ".c_2.dep\n";
    }
    std::ofstream(dir + "/p.proj") << proj;
    return new DbProject((dir + "/p.proj").c_str());
}

inline void removeTestDatabases(const std::string& dir) {
    if (!dir.empty()) (void)system(("rm -rf '" + dir + "'").c_str());
}

// The first symbol of the file with that name (and that variant, when one
// is given); a failure is recorded when there is none.
inline DbSymbol* findSymbol(DbFile* file, const char* name, int variant = 0) {
    for (DbSymbol* s = file->firstSymbol(); s; s = s->nextInFile())
        if (s->identifier() && strcmp(s->identifier(), name) == 0 && (!variant || s->variant() == variant))
            return s;
    ADD_FAILURE() << "no symbol " << name;
    return nullptr;
}

// Frees the trees a test built, each node once, though the test put one
// node into several trees (which the tree's own release does not allow).
// An element of an owning list goes with its list; a list of references
// frees none of the nodes it refers to; the shared nil objects stay. The
// standing nodes (on the stack, or members of an object) have what lies
// below them freed but stay themselves, and so do the elements of a
// standing owning list, which its destructor frees. None of the nodes may
// have been freed by the code under test.
inline void releaseTrees(const std::vector<Node*>& roots, const std::vector<Node*>& standing = {}) {
    auto isNil = [](const Node* n) {
        return n == &Program::nil || n == &DeclSpec::nil || n == &Declaration::nil || n == &Expression::nil ||
            n == &TranslationUnit::nil || n == &Declarator::nil || n == &DeclaratorList::nil ||
            n == &DeclarationList::nil;
    };
    std::unordered_set<Node*> seen, inOwningList;
    std::vector<Node*> nodes;
    std::function<void(Node&, bool)> walk = [&](Node& n, bool listElement) {
        if (isNil(&n)) return;
        if (listElement) inOwningList.insert(&n);
        if (!seen.insert(&n).second) return;
        nodes.push_back(&n);
        Node::ChildHold hold = n.childHold();
        if (hold == Node::CHILDREN_REFERRED) return;
        n.forEachChild([&](Node& c) { walk(c, hold == Node::CHILDREN_OWNED); });
    };
    for (Node* r : standing) walk(*r, true);
    for (Node* r : roots)
        if (r) walk(*r, false);
    for (Node* n : nodes)
        if (!inOwningList.count(n)) delete n;
}

// A fixture whose tests build trees by hand: what a test keeps is freed,
// with everything below it, when the test ends.
class TreeBuildingTest : public ::testing::Test {
protected:
    void TearDown() override { releaseKept(); }
    // Frees what the test kept together with the further roots given.
    static void releaseKept(std::vector<Node*> roots = {}) {
        roots.insert(roots.begin(), kept().begin(), kept().end());
        kept().clear();
        releaseTrees(roots);
    }
    template <class T>
    static T& keep(T& n) {
        kept().push_back(&n);
        return n;
    }

private:
    static std::vector<Node*>& kept() {
        static std::vector<Node*> nodes;
        return nodes;
    }
};

// The state of one run that tree tests touch: the options, the module
// table and the run's files (TAVO), and the tree's state with the symbols'
// flags and the writer (TreeState). While it exists it is the running one.
struct TestRun {
    drivertest::OwnRun driver;
    TreeState tree;
};

// The database file of a suite: its directory's stem, the unit's name and
// its C text.
struct TestDatabase {
    const char* stem;
    const char* unit;
    const char* source;
};

// A fixture whose tests build trees over the symbols of one database file,
// which c2pdb writes once for the suite as Suite::database() says. Each
// test runs in a run of its own, to which Suite::prepare() gives what the
// suite's trees take for granted (intrinsic names, symbols' flags); a test
// that starts again within itself goes through SetUp() again.
template <class Suite>
class DatabaseTreeTest : public TreeBuildingTest {
protected:
    static void SetUpTestSuite() {
        const TestDatabase db = Suite::database();
        project = openTestDatabases(db.stem, {{db.unit, db.source}}, dir);
        if (!project) return;
        project->file(0);
        Init_Unparser();
    }
    static void TearDownTestSuite() { removeTestDatabases(dir); }
    void SetUp() override {
        ASSERT_NE(project, nullptr) << "the test databases were not made";
        newRun();
    }
    // A new run; the trees of the run before must be released already.
    void newRun() {
        run.reset();
        run = std::make_unique<TestRun>();
        project->file(0);
        Suite::prepare();
    }

    static DbSymbol* sym(const char* name) { return findSymbol(project->file(0), name); }
    static Expression& v(const char* name) { return *new VarExpression(sym(name)); }
    static Expression& c(const char* text, int typeCode = T_INT) {
        return *new ConstExpression(OXRString(text), getSimpleType(typeCode));
    }
    static Expression& assign(Expression& l, Expression& r) { return *new AssignExpression(l, r); }
    static Expression& bin(Expression& l, Expression& r, int op) {
        return *new BinaryOpExpression(l, r, op, nullptr);
    }
    static ListExpression& args(const std::vector<Expression*>& es) {
        auto* l = new ListExpression(LIST_OWNS_ELEMENTS);
        for (Expression* e : es) l->addLastExpr(*e);
        return *l;
    }
    static CallExpression& call(const char* fn, const std::vector<Expression*>& es) {
        return *new CallExpression(sym(fn), args(es));
    }

    std::unique_ptr<TestRun> run;
    static inline std::string dir;
    static inline DbProject* project = nullptr;
};

// The C text of an expression, written with the given flags.
inline std::string text(Expression& e, int flags = 0) {
    UnparseState us;
    us.unparseFlags = flags;
    std::string out;
    e.unparse(&out, us);
    return out;
}

// The C text of a statement list (a unit's body) without braces.
inline std::string text(DeclarationList& l) {
    UnparseState us;
    us.setFlags(UNPARSE_NO_BRACES);
    std::string out;
    l.unparse(&out, us);
    return out;
}

// The text without its blanks, so that checks do not depend on spacing.
inline std::string squeeze(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\t') r += c;
    return r;
}

} // namespace treetest

#endif
