// Symbol flags, type helpers and prefixes over a project of two database
// files that c2pdb writes from small C sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pdb/classes/dbclasses.h"
#include "pdb/db/db.h"
#include "pdb/db/project.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/TypeText.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/unparse/Unparser.h"
#include "translator/driver/RunView.h"

using namespace treetest;

namespace {

// Source of file a, giving the tests one declaration of each sort they look up by name: a plain
// double, an int, a const, a variable typed through a typedef, a struct and an enum. A name
// changed here must be changed in the tests too.
const char* kFileA = R"(typedef double real;
struct pt { double x; int n; };
enum color { RED, GREEN };
double ga;
int gi;
const double ca = 1.0;
real ra;
double fa(double v, int k) { return v * k; }
)";

// Source of file b, with a floating and an integer variable and function side by side. The prefix
// test flags gb and fb and leaves gj and fc alone, to show that unflagged neighbours keep their
// names.
const char* kFileB = R"(double gb;
int gj;
double fb(double w) { return w; }
int fc(int i) { return i; }
)";

// One project is opened for the whole suite, so flags set and names changed in it outlive the test
// that made them. Tests therefore clear flags that could disturb others, or work on symbols that
// no other test renames.
class SymbolsTest : public ::testing::Test {
protected:
    // With two entries, a is listed last and becomes file 0, and b becomes file 1. The tests rely
    // on these numbers throughout.
    static void SetUpTestSuite() {
        // File i of the project is the i-th line counted from the end.
        project = openTestDatabases("tavo_symbols", {{"b", kFileB}, {"a", kFileA}}, dir);
    }
    static void TearDownTestSuite() { removeTestDatabases(dir); }
    // The options belong to the run, not to a test, so each test starts with C mode and empty
    // prefixes and sets just what it needs.
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null project.
        ASSERT_NE(project, nullptr) << "the test databases were not made";
        StateManager& sm = runview::options();
        sm.optionFlags = 0;
        sm.prefix = "";
        sm.varPrefix = "";
        sm.classPrefix = "";
        sm.typePrefix = "";
    }

    // File i selected; the symbol of that name and kind in it.
    static DbSymbol* sym(int file, const char* name, int kind = 0) {
        // Selecting the file is a lasting side effect: the last lookup decides which file is
        // current. Tests that build types or symbols afterwards select their file again first.
        return findSymbol(project->file(file), name, kind);
    }
    // The symbol of file `file` with the given per-file id.
    static DbSymbol* symById(int file, int id) {
        // Ids are unique within one file only, so the list of the chosen file is walked instead of
        // asking for the id alone. The result is null if the file has no such id.
        DbFile* f = project->file(file);
        for (DbSymbol* s = f->firstSymbol(); s; s = s->nextInFile())
            if (s->record()->id == id) return s;
        return nullptr;
    }

    // Makes a new descriptor node on each call and leaves the base as it is, so tests can compare
    // node addresses to tell a copy from the original.
    static DbType* descriptor(DbType* base, int bits) {
        DbType* t = new DbType(T_DESCRIPT, nullptr, base);
        TYPE_DECL_BITS(t->record()) = bits;
        return t;
    }

    static std::string dir;
    static DbProject* project;
};

std::string SymbolsTest::dir;
DbProject* SymbolsTest::project = nullptr;

TEST_F(SymbolsTest, FlagsBelongToTheSymbolWhicheverFileIsCurrent) {
    // Two symbols with the same number in their files: per-file attribute
    // tables would give them one slot.
    DbSymbol* gj = sym(1, "gj");
    ASSERT_NE(gj, nullptr);
    DbSymbol* twin = symById(0, gj->record()->id);
    ASSERT_NE(twin, nullptr);
    // File 0 is current here, since symById selected it last; the checks are repeated below with
    // file 1 current.
    setPdbFlag(twin, SYM_PREFIX | SYM_INACTIVE);
    EXPECT_EQ(getPdbFlags(gj), 0);
    project->file(1);
    EXPECT_EQ(getPdbFlags(gj), 0);
    EXPECT_EQ(getPdbFlags(twin), SYM_PREFIX | SYM_INACTIVE);
    setPdbFlag(gj, SYM_OPERATOR);
    project->file(0);
    EXPECT_EQ(getPdbFlags(twin), SYM_PREFIX | SYM_INACTIVE);
    EXPECT_EQ(getPdbFlags(gj), SYM_OPERATOR);
    // The mask -1 has every bit set, so all flags go and the shared symbols are left as they were
    // found.
    clearPdbFlag(twin, -1);
    clearPdbFlag(gj, -1);
}

TEST_F(SymbolsTest, RecordIsMadeOnTheFirstSetOnly) {
    DbSymbol* gi = sym(0, "gi");
    EXPECT_EQ(getPdbFlags(gi), 0);
    EXPECT_EQ(isPdbFlag(gi, SYM_PREFIX), 0);
    // Clearing a flag on a symbol without a record must not make one, just as the two reads above
    // must not; the null lookup that follows proves it for all three.
    clearPdbFlag(gi, SYM_PREFIX);
    EXPECT_EQ(findPdbSymbolFlags(gi), nullptr);
    setPdbFlag(gi, 2);
    ASSERT_NE(findPdbSymbolFlags(gi), nullptr);
    EXPECT_EQ(findPdbSymbolFlags(gi)->flags, 2);
    EXPECT_FALSE(findPdbSymbolFlags(gi)->hasFloatParams());
    clearPdbFlag(gi, 2);
    EXPECT_EQ(getPdbFlags(gi), 0);

    // A null symbol reads as having no flags, and setting or clearing on it does nothing, so
    // callers need no check of their own.
    EXPECT_EQ(getPdbFlags(nullptr), 0);
    setPdbFlag(nullptr, 1);
    clearPdbFlag(nullptr, 1);

    // The parameter numbers below lie on both sides of the limits of a 32-bit and a 64-bit mask
    // (31 and 32, 63 and 64), and 200 is beyond both.
    DbSymbol* fa = sym(0, "fa");
    // No bound on the number of parameters.
    for (int i : {0, 31, 32, 63, 64, 200}) setPdbFloatParam(fa, i);
    setPdbFloatParam(fa, -1);
    EXPECT_TRUE(findPdbSymbolFlags(fa)->hasFloatParams());
    // Starts at -1 to show that the negative index set above was ignored, and runs past 200 to
    // show that nothing beyond the highest set index reads as floating.
    for (int i = -1; i < 210; i++)
        EXPECT_EQ(isPdbFloatParam(fa, i),
                  (i == 0 || i == 31 || i == 32 || i == 63 || i == 64 || i == 200) ? 1 : 0)
            << i;
}

TEST_F(SymbolsTest, FloatingAndActiveTypes) {
    DbSymbol* pt = sym(0, "pt", STRUCT_SYMB);
    ASSERT_NE(pt, nullptr);
    DbType* st = nullptr;
    project->file(0);
    // The struct type is found through the symbol that declares it, by comparing raw records. The
    // declaration is tested for null first, as a type in the list may have none.
    for (data_type* t = DbState::ofRun().pointer_on_file_proj->first_type; t; t = t->thread)
        if (t->variant == T_STRUCT && TYPE_DECLARATION(t) && TYPE_DECLARATION(t)->symbol == pt->record())
            st = TypeMapping(t);
    ASSERT_NE(st, nullptr);
    ASSERT_EQ(st->variant(), T_STRUCT);
    // Typedefs, const and a function's return type are looked through to the double beneath, so
    // these rows expect the same answers as plain double.
    struct Case {
        const char* name;
        DbType* type;
        int isFloat, isActive;
    };
    const Case cases[] = {
        {"double", sym(0, "ga")->type(), 1, 1},
        {"int", sym(0, "gi")->type(), 0, 0},
        {"typedef of double", sym(0, "ra")->type(), 1, 1},
        {"const double", sym(0, "ca")->type(), 1, 1},
        {"function returning double", sym(0, "fa")->type(), 1, 1},
        {"null", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPdbFloat(c.type, 0), c.isFloat) << c.name;
        EXPECT_EQ(isPdbActive(c.type, 0), c.isActive) << c.name;
    }
    // A double member alone does not make pt active; the flag on its tag symbol does.
    EXPECT_EQ(isPdbActive(st, 0), 0);
    setPdbFlag(pt, SYM_ACTIVE_STRUCT);
    EXPECT_EQ(isPdbActive(st, 0), 1);
    // With 1 as second argument even a flagged struct is not active.
    EXPECT_EQ(isPdbActive(st, 1), 0);
    EXPECT_EQ(isPdbFloat(st, 0), 0);
    EXPECT_EQ(isPdbFloatStruct(st), 1);
    // A variable of the struct is active through its members, not floating.
    EXPECT_EQ(processPdbType(st), st);
    EXPECT_EQ(typeText(st, 1, 0), "struct pt");
    // pt is shared by the suite, and a flag left on would make the struct active in later tests.
    clearPdbFlag(pt, SYM_ACTIVE_STRUCT);
    EXPECT_EQ(isPdbFloat(Type::getActiveType(), 0), 1);
}

TEST_F(SymbolsTest, ActiveTypeIsCachedPerGeneration) {
    project->file(0);
    DbType* a = Type::getActiveType();
    EXPECT_EQ(Type::getActiveType(), a);
    EXPECT_TRUE(Type::isActiveType(a));
    EXPECT_STREQ(SymbMapping(TYPE_TYPE_SYMBOL(a->record()))->identifier(), "DERIV_TYPE");
    // Raising validCount starts a new generation: the cached type is no longer handed out and the
    // next request builds another node.
    SymbolState::ofRun().validCount++;
    DbType* b = Type::getActiveType();
    EXPECT_NE(b, a);
    EXPECT_TRUE(Type::isActiveType(b));
    EXPECT_FALSE(Type::isActiveType(sym(0, "ga")->type()));
}

TEST_F(SymbolsTest, ProcessPdbTypeNeverChangesTheGivenType) {
    project->file(0);
    DbType* dbl = getSimpleType(T_DOUBLE);
    DbType* active = Type::getActiveType();

    // 0x800 is the const bit. With no other bit set nothing is left to describe, so the result is
    // the active type itself and not a descriptor over it.
    DbType* constDouble = descriptor(dbl, 0x800);
    EXPECT_EQ(processPdbType(constDouble), active);
    EXPECT_EQ(constDouble->baseType(), dbl);
    EXPECT_EQ(TYPE_DECL_BITS(constDouble->record()), 0x800);

    // Typedef and const together, 0x1800: the copy drops const and keeps 0x1000 over the active
    // type, while the given descriptor still reads 0x1800.
    DbType* typedefDouble = descriptor(dbl, 0x1000 | 0x800);
    DbType* t = processPdbType(typedefDouble);
    ASSERT_NE(t, typedefDouble);
    ASSERT_EQ(t->variant(), T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(t->record()), 0x1000);
    EXPECT_TRUE(Type::isActiveType(t->baseType()));
    EXPECT_EQ(typedefDouble->baseType(), dbl);
    EXPECT_EQ(TYPE_DECL_BITS(typedefDouble->record()), 0x1800);

    // The pointer is rebuilt over the active type, because changing its base in place would alter
    // every declaration that shares the node.
    DbType* ptr = Type::addType(dbl, T_POINTER);
    DbType* p = processPdbType(ptr);
    ASSERT_NE(p, ptr);
    EXPECT_EQ(p->variant(), T_POINTER);
    EXPECT_TRUE(Type::isActiveType(p->baseType()));
    EXPECT_EQ(ptr->baseType(), dbl);

    // A const typedef name of a floating type: reduced on a copy, so other
    // declarations sharing the type keep their const.
    DbType* realType = sym(0, "ra")->type();
    // The checks apply only where the typedef name is kept as a derived type; with another
    // representation the block is passed over without a failure.
    if (realType && realType->variant() == T_DERIVED_TYPE) {
        DbType* constReal = descriptor(realType, 0x800);
        DbType* shared = Type::addType(constReal, T_POINTER);
        DbType* r = processPdbType(shared);
        EXPECT_NE(r, shared);
        EXPECT_EQ(shared->baseType(), constReal);
        EXPECT_EQ(constReal->baseType(), realType);
        EXPECT_EQ(TYPE_DECL_BITS(constReal->record()), 0x800);
    }

    // A type with nothing floating in it comes back as the same node, not as an equal copy.
    DbType* integer = getSimpleType(T_INT);
    EXPECT_EQ(processPdbType(integer), integer);
}

// The auto bit of a descriptor reads "auto" wherever the type is written:
// in the translator's type text and in the template unparser (the
// database's own C writer, which no program links, is checked by its test).
TEST_F(SymbolsTest, AutoBitIsAutoInEveryWriter) {
    project->file(0);
    DbType* t = descriptor(getSimpleType(T_INT), DECL_SPEC_AUTO | DECL_SPEC_CONST);
    EXPECT_EQ(typeText(t, 0, 0), "const auto int ");
    Init_Unparser();
    Reset_Unparser2(1000);
    const char* u = Tool_Unparse_Type(t->record(), 0);
    // A null result is read as empty text, so the test fails with a message instead of building a
    // string from a null pointer.
    std::string text = u ? u : "";
    EXPECT_NE(text.find("auto"), std::string::npos) << text;
    EXPECT_EQ(text.find("short"), std::string::npos) << text;
}

TEST_F(SymbolsTest, TypeText) {
    project->file(0);
    DbType* in = getSimpleType(T_INT);
    // The words come in the writer's own order, not in that of the bit values: unsigned (0x40)
    // precedes const (0x800), and below typedef (0x1000) precedes long (0x200).
    EXPECT_EQ(typeText(descriptor(in, 0x800 | 0x40), 0, 0), "unsigned const int ");
    EXPECT_EQ(typeText(descriptor(in, 0x400 | 0x1000 | 0x200 | 0x80 | 0x100 | 0x10000), 0, 0),
              "typedef signed long short register volatile int ");
    DbType* dbl = getSimpleType(T_DOUBLE);
    // With 1 as second argument a double is written as the active type. Long and const are
    // absorbed in it, but typedef stays, and an int keeps its const.
    EXPECT_EQ(typeText(dbl, 1, 0), "DERIV_TYPE ");
    EXPECT_EQ(typeText(descriptor(dbl, 0x200), 1, 0), "DERIV_TYPE "); // long double
    EXPECT_EQ(typeText(descriptor(dbl, 0x800), 1, 0), "DERIV_TYPE "); // const double
    EXPECT_EQ(typeText(descriptor(dbl, 0x1800), 1, 0), "typedef DERIV_TYPE ");
    EXPECT_EQ(typeText(descriptor(dbl, 0x200), 0, 0), "long double ");
    EXPECT_EQ(typeText(descriptor(in, 0x800), 1, 0), "const int ");

    // The keyword comes from the kind of the symbol: a struct or union tag is written with it, a
    // typedef name without.
    DbType* tagged = new DbType(T_DERIVED_TYPE, new DbSymbol(STRUCT_SYMB, "foo"));
    DbType* named = new DbType(T_DERIVED_TYPE, new DbSymbol(TYPENAME_SYMB, "bar"));
    DbType* unionTag = new DbType(T_DERIVED_TYPE, new DbSymbol(UNION_SYMB, "u"));
    EXPECT_EQ(typeText(tagged, 0, 0), "struct foo ");
    EXPECT_EQ(typeText(unionTag, 0, 0), "union u ");
    EXPECT_EQ(typeText(named, 0, 0), "bar ");
    // Each option is one bit, at the position its constant gives. In C++ mode the tag's keyword is
    // dropped; the option is reset below so that the remaining checks run in C mode.
    runview::options().optionFlags = 1 << OPT_CPLUSPLUS;
    EXPECT_EQ(typeText(tagged, 0, 0), "foo ");
    runview::options().optionFlags = 0;

    DbType* fp = Type::addType(new DbType(T_FUNCTION, nullptr, in), T_POINTER);
    TYPE_INDIRECTION(fp->record()) = 1;
    std::string plain = typeText(fp, 0, 0);
    std::string form = typeText(fp, 0, 1);
    // The expected form is cut from the plain text at its star, so a star must be there. A plain
    // text of "int *" would give "int (*)() ".
    ASSERT_NE(plain.find('*'), std::string::npos) << plain;
    EXPECT_EQ(form, plain.substr(0, plain.find('*')) + "(*)() ");

    // unparseType appends, so text already in the buffer has to survive.
    std::string buf = "x: ";
    unparseType(&buf, in, 0, 0);
    EXPECT_EQ(buf, "x: int ");
}

TEST_F(SymbolsTest, DatabaseStatementsAreWrittenAfterTheirIndentation) {
    DbStatement* s = project->file(0)->firstStmt()->nextInFile();
    ASSERT_NE(s, nullptr);
    std::string text = unparseStmt(s);
    ASSERT_FALSE(text.empty());
    std::string buf;
    // outPdbStmt is static and takes its indentation from this writer, which is why setting nLevel
    // on the object below changes its output.
    Unparser writer;
    Unparser::outPdbStmt(&buf, s);
    // Level 0 still writes one blank ahead of the statement, while level 1 writes four, not five.
    EXPECT_EQ(buf, " " + text);
    buf.clear();
    writer.nLevel = 1;
    Unparser::outPdbStmt(&buf, s);
    EXPECT_EQ(buf, "    " + text);
}

TEST_F(SymbolsTest, SymbolTableFindsByTheNameAtEntry) {
    SymbolTable table;
    EXPECT_EQ(table.get("x"), nullptr);
    project->file(1);
    DbSymbol* x = buildSymbol("x", VARIABLE_SYMB, T_DOUBLE);
    table.addSymbol(x);
    EXPECT_EQ(table.get("x"), x);
    // Renaming x does not move it in the table: the key stays "x", and the new name "v_x" finds
    // nothing.
    runview::options().varPrefix = "v_";
    setPdbFlag(x, SYM_PREFIX);
    EXPECT_EQ(SymbolTable::prefixSymbol(x), 1);
    EXPECT_STREQ(x->identifier(), "v_x");
    EXPECT_EQ(table.get("x"), x);
    EXPECT_EQ(table.get("v_x"), nullptr);

    // getAdd called twice for one unknown name gives two separate void functions and enters
    // neither, so get still returns null afterwards.
    DbSymbol* f1 = table.getAdd("g", nullptr);
    DbSymbol* f2 = table.getAdd("g", nullptr);
    EXPECT_NE(f1, f2);
    EXPECT_EQ(f1->variant(), FUNCTION_SYMB);
    EXPECT_EQ(f1->type()->variant(), T_VOID);
    EXPECT_EQ(f2->type()->variant(), T_VOID);
    EXPECT_EQ(table.get("g"), nullptr);
}

TEST_F(SymbolsTest, FlaggedSymbolsGetThePrefixOfTheirKindOnce) {
    StateManager& sm = runview::options();
    sm.prefix = "ad_";
    sm.varPrefix = "gv_";
    sm.typePrefix = "ty_";
    DbSymbol* fa = sym(0, "fa");
    DbSymbol* fb = sym(1, "fb");
    DbSymbol* fc = sym(1, "fc");
    DbSymbol* gb = sym(1, "gb");
    DbSymbol* gj = sym(1, "gj");
    DbSymbol* color = sym(0, "color");
    DbSymbol* red = sym(0, "RED");
    DbSymbol* real = sym(0, "real");
    for (DbSymbol* s : {fa, fb, gb, color, red, real}) setPdbFlag(s, SYM_PREFIX);
    // Made by the translator while file 1 is current, as the init function
    // of file 0's unit would be; the active type's tag is never prefixed.
    project->file(1);
    DbSymbol* init = buildSymbol("AD_Init_a", FUNCTION_SYMB, T_VOID);
    setPdbFlag(init, SYM_PREFIX);
    // A new generation makes the active type, and so its tag, anew while file 1 is current. The
    // tag is then flagged to show that even a flag does not get it prefixed.
    SymbolState::ofRun().validCount++;
    DbSymbol* deriv = SymbMapping(TYPE_TYPE_SYMBOL(Type::getActiveType()->record()));
    setPdbFlag(deriv, SYM_PREFIX);

    // One call with file 0 also renames the flagged symbols of file 1. Functions take prefix,
    // variables varPrefix and type names typePrefix.
    SymbolTable::prefixSymbols(project->file(0));
    EXPECT_STREQ(fa->identifier(), "ad_fa");
    EXPECT_STREQ(init->identifier(), "ad_AD_Init_a");
    EXPECT_STREQ(fb->identifier(), "ad_fb");
    EXPECT_STREQ(fc->identifier(), "fc");
    EXPECT_STREQ(gb->identifier(), "gv_gb");
    EXPECT_STREQ(gj->identifier(), "gj");
    // Enum tags and enumerators take the type prefix too.
    EXPECT_STREQ(color->identifier(), "ty_color");
    EXPECT_STREQ(red->identifier(), "ty_RED");
    EXPECT_STREQ(real->identifier(), "ty_real");
    EXPECT_STREQ(deriv->identifier(), "DERIV_TYPE");

    // The second unit's output renames nothing again.
    SymbolTable::prefixSymbols(project->file(1));
    // A second renaming would have given "ad_ad_fb".
    EXPECT_STREQ(fb->identifier(), "ad_fb");
    EXPECT_STREQ(init->identifier(), "ad_AD_Init_a");
    // A null file must be accepted; the check is just that the call returns.
    SymbolTable::prefixSymbols(nullptr);
}

TEST_F(SymbolsTest, FlaggedEnumeratorsGetTheTypePrefix) {
    runview::options().typePrefix = "T_";
    // GREEN was left unflagged in the test before, so it still bears its own name in the shared
    // project, whatever the order of the two tests.
    DbSymbol* green = sym(0, "GREEN");
    ASSERT_NE(green, nullptr);
    // Enumerators are field symbols, so the kind alone does not show that they take the type
    // prefix.
    ASSERT_EQ(green->variant(), FIELD_SYMB);
    EXPECT_EQ(SymbolTable::prefixSymbol(green), 0);
    EXPECT_STREQ(green->identifier(), "GREEN");
    setPdbFlag(green, SYM_PREFIX);
    EXPECT_EQ(SymbolTable::prefixSymbol(green), 1);
    EXPECT_STREQ(green->identifier(), "T_GREEN");
}

// All prefixes are empty from SetUp. The flag alone then changes nothing, and prefixSymbol returns
// 0 to say that no rename took place.
TEST_F(SymbolsTest, EmptyPrefixesLeaveNamesAndTypesNeedTheirPrefix) {
    project->file(1);
    DbSymbol* v = buildSymbol("plain_v", VARIABLE_SYMB, T_INT);
    DbSymbol* tag = buildSymbol("plain_s", STRUCT_SYMB, T_INT);
    setPdbFlag(v, SYM_PREFIX);
    setPdbFlag(tag, SYM_PREFIX);
    EXPECT_EQ(SymbolTable::prefixSymbol(v), 0);
    EXPECT_EQ(SymbolTable::prefixSymbol(tag), 0);
    EXPECT_STREQ(v->identifier(), "plain_v");
    EXPECT_STREQ(tag->identifier(), "plain_s");
}

TEST_F(SymbolsTest, ConstructorsAndDestructorsBearTheirClassNameInCppMode) {
    project->file(1);
    DbType* deflt = new DbType(T_DEFAULT);
    DbSymbol* tag = buildSymbol("Foo", CLASS_SYMB, T_INT);
    DbSymbol* ctor = buildSymbol("Foo", MEMBER_FUNC_SYMB, deflt);
    DbSymbol* dtor = buildSymbol("~Foo", MEMBER_FUNC_SYMB, deflt);
    DbSymbol* method = buildSymbol("run", MEMBER_FUNC_SYMB, T_INT);
    // The link to the class is what lets a constructor or destructor follow it: only the tag is
    // flagged below, none of the members.
    for (DbSymbol* m : {ctor, dtor, method}) SYMB_MEMBER_CLASS(m->record()) = tag->record();
    setPdbFlag(tag, SYM_PREFIX);
    StateManager& sm = runview::options();
    // The class prefix alone renames nothing.
    sm.optionFlags = 1 << OPT_CPLUSPLUS;
    sm.classPrefix = "P";
    EXPECT_EQ(SymbolTable::prefixSymbol(ctor), 0);
    EXPECT_EQ(SymbolTable::prefixSymbol(dtor), 0);
    // The type prefix renames the class, and its constructor and destructor
    // with it, whichever is renamed first.
    sm.typePrefix = "t_";
    // prefixedName only computes the name; the constructor is still to be renamed, as the 1
    // returned by the next call shows.
    EXPECT_STREQ(SymbolTable::prefixedName(ctor), "t_Foo");
    // The constructor goes before its class and the destructor after it. Both must end with a
    // single prefix, and the destructor's goes behind the tilde: "~Foo" becomes "~t_Foo".
    EXPECT_EQ(SymbolTable::prefixSymbol(ctor), 1);
    EXPECT_EQ(SymbolTable::prefixSymbol(tag), 1);
    EXPECT_EQ(SymbolTable::prefixSymbol(dtor), 1);
    EXPECT_EQ(SymbolTable::prefixSymbol(method), 0);
    EXPECT_STREQ(tag->identifier(), "t_Foo");
    EXPECT_STREQ(ctor->identifier(), "t_Foo");
    EXPECT_STREQ(dtor->identifier(), "~t_Foo");
    EXPECT_STREQ(method->identifier(), "run");
}

TEST_F(SymbolsTest, FindPdbVarReachesTheVariableOfAnLvalue) {
    project->file(0);
    DbSymbol* ga = sym(0, "ga");
    DbExpression* var = new DbExpression(VAR_REF, nullptr, nullptr, ga);
    EXPECT_EQ(findPdbVar(var), var);
    DbExpression* deref = new DbExpression(DEREF_OP, var, nullptr, nullptr);
    EXPECT_EQ(findPdbVar(deref), var);
    // A dereference without an operand gives null and does not end the run.
    EXPECT_EQ(findPdbVar(new DbExpression(DEREF_OP, nullptr, nullptr, nullptr)), nullptr);
    EXPECT_EQ(findPdbVar(nullptr), nullptr);
    DbExpression* other = new DbExpression(ADD_OP, nullptr, nullptr, nullptr);
    // By default an operator that is no lvalue ends the run, with its code in the message; with
    // PDB_VAR_NONE the same expression gives null.
    expectFatal([&] { findPdbVar(other); }, "findVar!: " + std::to_string(ADD_OP));
    // Under a subscript: no variable under a call or a string, nor at the
    // end of an operand chain; a variable under an operator is found.
    DbExpression* call = new DbExpression(FUNCTION_CALL, var, nullptr, nullptr);
    EXPECT_EQ(findPdbVar(call, PDB_VAR_NONE), nullptr);
    // The default mode does look into a call and finds the variable in its first operand, which
    // the other mode refuses.
    EXPECT_EQ(findPdbVar(call), var);
    EXPECT_EQ(findPdbVar(new DbExpression(STRING_VAL, nullptr, nullptr, nullptr), PDB_VAR_NONE), nullptr);
    EXPECT_EQ(findPdbVar(other, PDB_VAR_NONE), nullptr);
    // The search goes down two levels here, through the addition and then the dereference, to the
    // variable.
    EXPECT_EQ(findPdbVar(new DbExpression(ADD_OP, deref, nullptr, nullptr), PDB_VAR_NONE), var);
}

TEST(UsedNamesTest, GeneratedNamesSkipThoseInUse) {
    // The names in use of a run of its own.
    SymbolState run;
    for (const char* n : {"var_1", "var_3", "var_03", "var_x", "adji_0", "tmp", "tmp_1", "var_ret"})
        UsedNames::add(n);
    struct Case {
        const char* stem;
        int num;
        const char* name;
    } cases[] = {
        {"var", 0, "var_0"},   {"var", 1, "var_2"},   {"var", 2, "var_4"},   {"var", 3, "var_5"},
        {"adji", 0, "adji_1"}, {"adji", 1, "adji_2"}, {"cont", 0, "cont_0"}, {"cont", 7, "cont_7"},
    };
    // The number asked for counts the free names from zero. With var_1 and var_3 taken the free
    // ones are 0, 2, 4, 5, so 3 gives var_5. The names var_03 and var_x block no number.
    for (const Case& c : cases)
        EXPECT_EQ(UsedNames::numbered(c.stem, c.num), c.name) << c.stem << " " << c.num;
    EXPECT_EQ(UsedNames::fresh("gvec_tmp"), "gvec_tmp");
    // fresh keeps a free stem as it is and otherwise tries suffixes from 1: tmp and tmp_1 are in
    // use, which leaves tmp_2.
    EXPECT_EQ(UsedNames::fresh("tmp"), "tmp_2");
    EXPECT_EQ(UsedNames::fresh("var_ret"), "var_ret_1");
    // A name added later moves what was free before.
    UsedNames::add("var_0");
    // With var_0 also taken the free numbers begin at 2, so the same request now gives var_2.
    EXPECT_EQ(UsedNames::numbered("var", 0), "var_2");
    UsedNames::clear();
    // After clear nothing is in use, so the number asked for is the number given.
    EXPECT_EQ(UsedNames::numbered("var", 1), "var_1");
}

} // namespace
