// The statement and expression converters over database files that c2pdb
// writes from small C sources: the node built for each statement and
// expression shape, written back as C without any other phase, and the
// flags the front end records.

#include <string>
#include <vector>

#include "FrontEndTestSupport.h"
#include "pdb/db/variants.h"
#include "pdb/unparse/unparse.h"
#include "pdb/classes/dbtables.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Statement.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"
#include "translator/ast/Program.h"
#include "translator/frontend/Pdb2Expression.h"
#include "translator/frontend/Pdb2TranslationUnit.h"
#include "translator/ast/TranslationUnit.h"

using namespace treetest;

namespace {

class ConverterTest : public fetest::ConvertingTest {
protected:
    // C text through the C preprocessor and c2pdb, converted; the unit is
    // kept in `unit` and its C text returned.
    std::string convert(const std::string& text) {
        fetest::writeFile("t.c", text);
        if (system("cc -E -P t.c > t.c_pre.c 2>cpp.log") != 0) {
            ADD_FAILURE() << fetest::readFile("cpp.log");
            return "";
        }
        DbFile* f = load("t.c", fetest::readFile("t.c_pre.c"));
        if (f == nullptr) return "";
        return unitText("t.c", f);
    }
    void expectHas(const std::string& text, const std::string& piece) {
        EXPECT_NE(squeeze(text).find(squeeze(piece)), std::string::npos) << "missing: " << piece << "\nin:\n"
                                                                         << text;
    }
};

TEST_F(ConverterTest, EveryStatementKind) {
    std::string out = convert(
        "struct s { int a; double b; };\n"
        "union u { int i; float f; };\n"
        "enum e { E0, E1 = 4 };\n"
        "typedef struct s S;\n"
        "static int g = 3;\n"
        "int f(int n, double *p) {\n"
        "  int i, k = 0;\n"
        "  for (i = 0; i < n; i++) { if (i == 2) continue; k += i; }\n"
        "  while (k > 100) k -= 7;\n"
        "  do { k++; } while (k < 3);\n"
        "  switch (k) { case 1: k = 2; break; default: k = 3; }\n"
        "  if (k) { k = -k; } else k = !k;\n"
        "  { int inner = k; k = inner * 2; }\n"
        "  goto done;\n"
        " done:\n"
        "  if (!p) return -1;\n"
        "  return k;\n"
        "}\n"
        "void v(int *p) { if (!p) return; *p = 1; }\n");
    ASSERT_FALSE(out.empty());
    for (const char* piece : {"struct s {",     "union u {",         "E1 = 4",
                              "typedef",        "static int g = 3;", "for (i = 0; i < n; i++)",
                              "continue;",      "while (k > 100)",   "do",
                              "while (k < 3);", "switch (k)",        "case 1:",
                              "break;",         "default:",          "else",
                              "int inner = k;", "goto done;",        "done:",
                              "return;",        "return k;"})
        expectHas(out, piece);
    // Control-end statements never reach the tree.
    EXPECT_EQ(out.find("CONTROL_END"), std::string::npos);
}

TEST_F(ConverterTest, ExpressionShapes) {
    std::string out = convert(
        "int h(void);\n"
        "const char *name(void) { return \"xyz\"; }\n"
        "struct pt { int x; int y; };\n"
        "struct bits { unsigned f : 3; unsigned g : 5; };\n"
        "int add(int a, int b) { return a + b; }\n"
        "int sum(int m[][3], int n) { return m[n][0]; }\n"
        "int main(void) {\n"
        "  int i = 1, j, k, arr[4]; unsigned u = 5u; char c = 'q';\n"
        "  struct pt p, *pp = &p;\n"
        "  int (*fp)(int, int) = add;\n"
        "  int arr2[2] = {1, 2}; long L = 10L; float F = 2.5f; unsigned long UL = 7ul;\n"
        "  j = (i + 2) * 3 + (*pp).x + arr2[1] + (int)L + (int)F + (int)UL;\n"
        "  k = (i++, --j, i + j);\n"
        "  k += i; k -= 1; k *= 2; k /= 2; k %= 5; k &= 7; k |= 8; k ^= 1; k <<= 1; k >>= 1;\n"
        "  k = i < j && j <= k || !(i >= k) && i != j && i == j;\n"
        "  k = ~i & (u >> 1) | (i << 2) ^ 3;\n"
        "  k = i > j ? i : j;\n"
        "  k = \"abc\"[i] + name()[2] + arr[i];\n"
        "  p.x = 1; pp->y = 2;\n"
        "  k = fp(1, 2) + (*fp)(3, 4) + (int)sizeof(double) + (int)2.5 + -i;\n"
        "  k = (int)sizeof(+c) + +k;\n" // the promotion of unary plus stays
        "  return k + c + (int)u;\n"
        "}\n");
    ASSERT_FALSE(out.empty());
    for (const char* piece : {"int h()",
                              "int sum(int m[][3], int n)",
                              "(i + 2) * 3",
                              "unsigned int f : 3",
                              "{1, 2}",
                              "10l",
                              "2.5f",
                              "7ul",
                              "(*pp).x",
                              "i++",
                              "--j",
                              "k += i",
                              "k -= 1",
                              "k *= 2",
                              "k /= 2",
                              "k %= 5",
                              "k &= 7",
                              "k |= 8",
                              "k ^= 1",
                              "k <<= 1",
                              "k >>= 1",
                              "&&",
                              "||",
                              "!(i >= k)",
                              "i != j",
                              "i == j",
                              "i ^ (-1)",
                              "u >> 1",
                              "i << 2",
                              "i > j ? i : j",
                              "\"abc\"[i]",
                              "(name())[2]",
                              "arr[i]",
                              "p.x = 1",
                              "pp->y = 2",
                              "fp(1, 2)",
                              "(*fp)(3, 4)",
                              "sizeof",
                              "(int )2.5",
                              "-i",
                              "'q'",
                              "5u",
                              "sizeof ((int )c) + k"})
        expectHas(out, piece);
}

TEST_F(ConverterTest, ReturnOfACommaListKeepsTheWholeList) {
    std::string out = convert("int f(int a, int b) { return a++, a + b; }\nint g(int a) { return (a); }\n");
    expectHas(out, "return a++, a + b;");
    expectHas(out, "return a;");
}

// Old-style parameter declarations head the body in the database; the tree
// writes the function with the prototype they give, and declares nothing
// twice. A parameter that callers pass promoted would change with it.
TEST_F(ConverterTest, OldStyleDefinitionsBecomePrototypesUnlessAParameterIsPromoted) {
    std::string out = convert(
        "long mix(a, b, n) int n; long a, *b; { return a + *b + n; }\n"
        "int odd(k) { return k & 1; }\n");
    expectHas(out, "long int mix(long int a, long int *b, int n) {");
    expectHas(out, "int odd(int k) {");
    EXPECT_EQ(squeeze(out).find("intn;"), std::string::npos) << out;
    EXPECT_EQ(squeeze(out).find("intk;"), std::string::npos) << out;
    const char* promoted[] = {"double half(x) float x; { return x / 2; }\n",
                              "int up(c) char c; { return c + 1; }\n",
                              "typedef short small; int wide(n) small n; { return n; }\n"};
    for (const char* text : promoted) {
        SCOPED_TRACE(text);
        expectFatal([&] { convert(text); }, "old-style definition");
    }
}

TEST_F(ConverterTest, SystemHeaderFunctionsAreInactiveAndKeepTheirNames) {
    // The markers as the preprocessing script writes them around a system
    // include.
    std::string out = convert(
        "char *g_ad_SYSTEM_INCLUDE_BEGIN1 = \"lib.h\";\n"
        "double libf(double);\n"
        "extern double libvar;\n"
        "struct libtag { int z; };\n"
        "char *g_ad_SYSTEM_INCLUDE_END1 = \"lib.h\";\n"
        "double mine(double x) { return libf(x) + libvar; }\n");
    expectHas(out, "#include <lib.h>");
    EXPECT_EQ(squeeze(out).find("doublelibf(double)"), std::string::npos) << out;
    ASSERT_NE(unit, nullptr);
    DbSymbol* libf = nullptr;
    DbSymbol* mine = nullptr;
    DbSymbol* tag = nullptr;
    for (DbSymbol* s = project->file(0)->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        std::string n = s->identifier() != nullptr ? s->identifier() : "";
        if (n == "libf") libf = s;
        if (n == "mine") mine = s;
        if (n == "libtag") tag = s;
    }
    ASSERT_TRUE(libf && mine && tag);
    EXPECT_TRUE(isPdbFlag(libf, SYM_INACTIVE));
    EXPECT_FALSE(isPdbFlag(libf, SYM_PREFIX));
    EXPECT_FALSE(isPdbFlag(mine, SYM_INACTIVE));
    EXPECT_FALSE(isPdbFlag(tag, SYM_PREFIX));
}

TEST_F(ConverterTest, IncludeEndInANestedListPopsOnlyWhatThatListPushed) {
    // The end of a top-level system include met inside a function body:
    // the body's conversion must not pop the include entry of the file's
    // list, which is still collecting, so what follows is still seen as
    // inside the system include.
    std::string out = convert(
        "char *g_ad_SYSTEM_INCLUDE_BEGIN1 = \"a.h\";\n"
        "int f(int a) {\n"
        "  char *g_ad_SYSTEM_INCLUDE_END1 = \"a.h\";\n"
        "  return a;\n"
        "}\n"
        "double later(double);\n");
    expectHas(out, "#include <a.h>");
    DbSymbol* later = nullptr;
    for (DbSymbol* s = project->file(0)->firstSymbol(); s != nullptr; s = s->nextInFile())
        if (s->identifier() != nullptr && std::string(s->identifier()) == "later") later = s;
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(isPdbFlag(later, SYM_INACTIVE));
}

// The flags the front end gives each symbol: a table of names to flag
// words and parameter masks, under configured prefixes and name sets.
TEST_F(ConverterTest, SymbolFlagsFromKindsNamesAndRunOptions) {
    StateManager& sm = run.stateManager;
    sm.prefix = "p_";
    sm.varPrefix = "v_";
    StateManager::addIntrinsicName(OXRString("mysin"));
    StateManager::getNoPrefixFuncNames().add(new OXRString("mysin"));
    StateManager::getInactiveVarNames().add(new OXRString("quiet"));
    // The run options' init() starts the inactive type names with it.
    StateManager::getInactiveTypeNames().add(new OXRString("InactiveDouble"));
    // Floating parameters past the 64th are recorded as the others.
    std::string params70;
    for (int i = 0; i < 70; i++)
        params70 +=
            std::string(i ? ", " : "") + (i == 35 || i == 67 ? "double" : "int") + " a" + std::to_string(i);
    convert(
        "typedef double InactiveDouble;\n"
        "typedef double real;\n"
        "struct tag { int f; };\n"
        "double x, v_done, quiet;\n"
        "double mysin(double);\n"
        "int mixed(int a, double b, ...);\n"
        "void wide(" +
        params70 +
        ");\n"
        "int f(int n) { int local = n; return local; }\n");
    ASSERT_NE(unit, nullptr);
    struct Row {
        const char* name;
        int flags;
        std::vector<int> floating; // the floating parameters' positions
    } rows[] = {
        {"InactiveDouble", SYM_INACTIVE, {}},
        {"real", SYM_PREFIX, {}},
        {"tag", SYM_PREFIX, {}},
        {"x", SYM_PREFIX, {}},
        {"v_done", SYM_PREFIX, {}},
        {"quiet", SYM_INACTIVE, {}},
        {"mysin", SYM_INTRINSIC, {0}},
        {"mixed", SYM_PREFIX, {1}},
        {"wide", SYM_PREFIX, {35, 67}},
        {"f", SYM_PREFIX, {}},
        {"local", 0, {}},
    };
    for (const Row& r : rows) {
        DbSymbol* sym = nullptr;
        for (DbSymbol* s = project->file(0)->firstSymbol(); s != nullptr; s = s->nextInFile())
            if (s->identifier() != nullptr && r.name == std::string(s->identifier())) sym = s;
        ASSERT_NE(sym, nullptr) << r.name;
        PdbSymbolFlags* rec = findPdbSymbolFlags(sym);
        EXPECT_EQ(rec != nullptr ? rec->flags : 0, r.flags) << r.name;
        std::vector<int> floating;
        for (int i = 0; i < 80; i++)
            if (isPdbFloatParam(sym, i)) floating.push_back(i);
        EXPECT_EQ(floating, r.floating) << r.name;
        if (r.flags == 0 && r.floating.empty()) {
            EXPECT_EQ(rec, nullptr) << r.name << " has a record of zeros";
        }
    }
}

// What the database holds that converting a declarator list may change:
// the types of its nodes and of the file's symbols, and the symbols' flags.
struct DbMarks {
    std::vector<std::pair<llnd*, data_type*>> nodeTypes;
    std::vector<std::pair<symb*, data_type*>> symbolTypes;
    std::vector<int> flags;
    bool operator==(const DbMarks& o) const {
        return nodeTypes == o.nodeTypes && symbolTypes == o.symbolTypes && flags == o.flags;
    }
};

void markNodes(llnd* e, DbMarks& m) {
    if (e == nullptr) return;
    m.nodeTypes.emplace_back(e, e->type);
    markNodes(llnd_operand1_node(e), m);
    markNodes(e->operand2, m);
}

DbMarks marks(DbFile* f, llnd* list) {
    DbMarks m;
    markNodes(list, m);
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        m.symbolTypes.emplace_back(s->record(), s->record()->type);
        m.flags.push_back(getPdbFlags(s));
    }
    return m;
}

void restore(DbFile* f, const DbMarks& m) {
    for (const auto& n : m.nodeTypes) n.first->type = n.second;
    size_t i = 0;
    for (DbSymbol* s = f->firstSymbol(); s != nullptr; s = s->nextInFile(), i++) {
        s->record()->type = m.symbolTypes[i].second;
        if (PdbSymbolFlags* rec = findPdbSymbolFlags(s)) rec->flags = m.flags[i];
    }
}

// A declaration of a system header is noted without its tree: the database
// must end as converting it leaves it, for every declarator shape noted,
// and a shape that is not noted must leave the database as it was.
TEST_F(ConverterTest, NotingASystemHeaderDeclarationChangesWhatConvertingChanges) {
    struct Row {
        const char* decl;
        bool noted;
    };
    const Row rows[] = {
        {"double hf(double, float *, const char *p, ...);", true},
        {"extern double hv, *hp, ha[4][6];", true},
        {"extern double hm[2 * 3];", false},
        {"int (*hfp)(int (*)(const void *, const void *), double g(float));", true},
        {"void (*hsig(int, void (*)(int)))(int);", true},
        {"typedef double hreal; hreal hr(hreal);", true},
        {"static int hinit = 3;", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.decl);
        fetest::writeFile("h.c", std::string(r.decl) + "\n");
        ASSERT_EQ(system("cc -E -P h.c > h.c_pre.c 2>cpp.log"), 0) << fetest::readFile("cpp.log");
        DbFile* f = load("h.c", fetest::readFile("h.c_pre.c"));
        ASSERT_NE(f, nullptr);
        {
            // The symbols' flags as a unit of user code gives them: the
            // system-header rules have flags to withdraw.
            Pdb2TranslationUnit conv(program, run.stateManager, OXRString("h.c"), f);
            releaseTrees({conv.getUnit()});
        }
        PdbState state;
        state.inSystemInclude = 1;
        bool lastNoted = false;
        for (DbStatement* s = f->firstStmt(); s != nullptr; s = s->nextInFile()) {
            if (s->variant() != VAR_DECL_STMT) continue;
            llnd* list = s->record()->expr[0];
            DbMarks before = marks(f, list);
            bool noted = Pdb2Expression::noteDeclarators(&state, LlndMapping(list));
            DbMarks afterNoting = marks(f, list);
            if (!noted) {
                EXPECT_TRUE(afterNoting == before);
            }
            restore(f, before);
            ASSERT_TRUE(before == marks(f, list));
            state.current = s;
            Expression& e = Pdb2Expression::convert(&state, LlndMapping(list), DECLARATOR_CONTEXT);
            if (!e.isNull()) releaseTree(e);
            if (noted) {
                EXPECT_TRUE(afterNoting == marks(f, list));
            }
            // The next statement starts from what converting left.
            lastNoted = noted;
        }
        EXPECT_EQ(lastNoted, r.noted);
        ReleaseExpressionWrappers();
        // Each row opens a project of its own.
        delete project;
        project = nullptr;
    }
}

} // namespace
