// The C writer's primitives and output file, the operator table that every
// writer of the tree shares, and the node handles of a module pass.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "oxr/OXR.h"
#include "translator/ast/Expression.h"
#include "translator/ast/OperatorTable.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/tests/TreeTestSupport.h"
#include "translator/ast/FeatureMacros.h"
#include "translator/driver/ShellCommand.h"
#include "translator/ast/unparse/SelfMacroCheck.h"
#include "translator/ast/unparse/Unparser.h"

using namespace treetest;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string l;
    while (std::getline(s, l)) out.push_back(l);
    return out;
}

// What was written to a scratch file.
std::string contents(FILE* f) {
    fflush(f);
    rewind(f);
    std::string text;
    int c;
    while ((c = fgetc(f)) != EOF) text += char(c);
    return text;
}

// Runs a writer of its own against a scratch file and gives what it wrote.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        f = tmpfile();
        ASSERT_NE(f, nullptr);
        Unparser::attach(f);
    }
    void TearDown() override {
        Unparser::final();
        fclose(f);
    }
    std::string written() { return contents(f); }
    Unparser writer;
    FILE* f = nullptr;
};

TEST_F(WriterTest, PrimitivesIndentOnlyTheFileAndEndAsTheirModeSays) {
    using Op = void (*)(std::string*, const char*, ...);
    struct Case {
        const char* name;
        Op op;
        int level, lnMode;
        char sep;
        bool toBuffer;
        const char* expected;
    };
    const Case cases[] = {
        {"outln level 2", Unparser::outln, 2, 1, ';', false, "        x = 1\n"},
        {"outSepln comma list", Unparser::outSepln, 3, 0, ',', true, "x = 1,"},
        {"outSepln file", Unparser::outSepln, 1, 1, ';', false, "    x = 1;\n"},
        {"outSpaceAppend no indent", Unparser::outSpaceAppend, 2, 1, ';', false, "x = 1 "},
        {"outSpace", Unparser::outSpace, 1, 1, ';', false, "    x = 1 "},
        {"outSeplnAppend", Unparser::outSeplnAppend, 2, 1, ';', false, "x = 1;\n"},
        {"outAppend", Unparser::outAppend, 2, 1, ';', false, "x = 1"},
        {"out buffer", Unparser::out, 2, 1, ';', true, "x = 1"},
        {"outln no line mode", Unparser::outln, 0, 0, ';', false, "x = 1"},
    };
    for (const Case& c : cases) {
        Unparser w;
        FILE* file = tmpfile();
        ASSERT_NE(file, nullptr);
        Unparser::attach(file);
        w.nLevel = c.level;
        w.lnMode = c.lnMode;
        w.sep = c.sep;
        std::string buf = "";
        c.op(c.toBuffer ? &buf : nullptr, "%s = %d", "x", 1);
        EXPECT_EQ(c.toBuffer ? buf : contents(file), c.expected) << c.name;
        if (c.toBuffer) {
            EXPECT_EQ(contents(file), "") << c.name;
        }
        fclose(file);
    }
}

TEST_F(WriterTest, EveryIndentingCallIndentsWhateverIsOnTheLine) {
    writer.nLevel = 1;
    Unparser::out(nullptr, "a");
    Unparser::out(nullptr, "b");
    Unparser::outln(nullptr, "c");
    EXPECT_EQ(written(), "    a    b    c\n");
}

TEST_F(WriterTest, BuffersGrowAndTextIsNeverTakenAsAFormat) {
    std::string big(20000, 'v');
    std::string buf = "start ";
    Unparser::outAppend(&buf, "%s", big.c_str());
    Unparser::outAppend(&buf, "%s", "100%d");
    EXPECT_EQ(buf, "start " + big + "100%d");
}

TEST_F(WriterTest, DeepNestingIsNotLimited) {
    writer.nLevel = 200;
    Unparser::outln(nullptr, "x");
    EXPECT_EQ(written(), std::string(800, ' ') + "x\n");
}

TEST_F(WriterTest, OutEndWritesSeparatorBlankNewlineInThatOrder) {
    std::string buf;
    Unparser::outEnd(&buf, OUT_END_SEP | OUT_END_BLANK | OUT_END_NEWLINE);
    EXPECT_EQ(buf, "; \n");
    writer.lnMode = 0;
    buf.clear();
    Unparser::outEnd(&buf, OUT_END_SEP | OUT_END_NEWLINE);
    EXPECT_EQ(buf, ";");
}

// A later run's writer (a test's own tree state) starts with its own level,
// separator and line mode; the earlier one's are there again after it.
TEST_F(WriterTest, ALaterRunWritesWithItsOwnModesAndTheEarlierOnesComeBack) {
    writer.nLevel = 2;
    writer.sep = ',';
    writer.lnMode = 0;
    {
        TreeState later;
        EXPECT_EQ(&Unparser::ofRun(), later.writer.get());
        std::string buf;
        Unparser::outSepln(&buf, "x");
        EXPECT_EQ(buf, "x;\n");
    }
    std::string buf;
    Unparser::outSepln(&buf, "x");
    EXPECT_EQ(buf, "x,");
    Unparser::out(nullptr, "y");
    EXPECT_EQ(written(), "        y");
}

TEST(UnparseStateTest, FlagsAreChangedForASubtreeAndPutBack) {
    UnparseState us;
    EXPECT_EQ(us.unparseFlags, 0);
    EXPECT_EQ(us.visitMode, VISIT_AUGMENT_AND_OUTPUT);
    int old = us.setFlags(UNPARSE_DECLARATOR_LIST | UNPARSE_NO_BRACES);
    EXPECT_EQ(old, 0);
    int inner = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    EXPECT_EQ(inner, UNPARSE_DECLARATOR_LIST | UNPARSE_NO_BRACES);
    EXPECT_EQ(us.unparseFlags, UNPARSE_NO_BRACES);
    us.restoreFlags(inner);
    EXPECT_EQ(us.unparseFlags, UNPARSE_DECLARATOR_LIST | UNPARSE_NO_BRACES);
    us.restoreFlags(old);
    EXPECT_EQ(us.unparseFlags, 0);
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tavo_unparser_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { (void)system(("rm -rf '" + dir + "'").c_str()); }
    Unparser writer;
    std::string dir;
};

TEST_F(OutputFileTest, EveryFileBeginsWithTheCommentBlockAndUnitsIncludeTheHeader) {
    std::string unit = dir + "/foo.ad.c", header = dir + "/ad_deriv.h";
    writer.sep = ',';
    writer.nLevel = 3;
    writer.lnMode = 0;
    Unparser::init(unit.c_str(), "ad_deriv.h");
    EXPECT_EQ(writer.nLevel, 0);
    EXPECT_EQ(writer.lnMode, 1);
    EXPECT_EQ(writer.indentSize, 4);
    EXPECT_EQ(writer.sep, ','); // init leaves the separator alone
    writer.sep = ';';
    Unparser::outSepln(nullptr, "int x");
    Unparser::final();
    Unparser::init(header.c_str(), "");
    Unparser::final();
    EXPECT_EQ(writer.pfd, nullptr);

    std::vector<std::string> u = lines(readFile(unit)), h = lines(readFile(header));
    ASSERT_EQ(u.size(), 18u);
    ASSERT_EQ(h.size(), 16u);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(u[i].size(), 72u) << "line " << i + 1 << ": " << u[i];
        EXPECT_EQ(u[i].substr(0, 2), i == 15 ? "/*" : "/*") << i + 1;
        EXPECT_EQ(u[i].substr(70), i == 15 ? "*/" : "*/") << i + 1;
        if (i != 2) {
            EXPECT_EQ(u[i], h[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(u[0], "/************************** DISCLAIMER ********************************/");
    EXPECT_EQ(u[1], "/*" + std::string(68, ' ') + "*/");
    EXPECT_EQ(u[2].substr(0, 32), "/*   This file was generated on ");
    EXPECT_EQ(u[2].substr(49), " by the version of   */");
    EXPECT_EQ(u[3].substr(0, 22), "/*   TAVO compiled on ");
    EXPECT_EQ(u[15], "/" + std::string(70, '*') + "/");
    EXPECT_EQ(u[16], "#include \"ad_deriv.h\"");
    EXPECT_EQ(u[17], "int x;");
}

TEST_F(OutputFileTest, FeatureMacrosSurroundTheHeaderInclude) {
    std::string unit = dir + "/foo.ad.c";
    FeatureMacros f;
    for (const char* line : {"#define _FILE_OFFSET_BITS 32", "#define _GNU_SOURCE",
                             "#undef _FILE_OFFSET_BITS", "#define _FILE_OFFSET_BITS 64"})
        f.directive(line);
    Unparser::init(unit.c_str(), "ad_deriv.h", nullptr, &f);
    writer.nLevel = 2;
    Unparser::outln(nullptr, "int x;");
    Unparser::final();
    std::vector<std::string> u = lines(readFile(unit));
    ASSERT_EQ(u.size(), 22u);
    EXPECT_EQ((std::vector<std::string>(u.begin() + 16, u.end())),
              (std::vector<std::string>{"#define _GNU_SOURCE", "#undef _FILE_OFFSET_BITS",
                                        "#define _FILE_OFFSET_BITS 64", "#include \"ad_deriv.h\"",
                                        "#undef _FILE_OFFSET_BITS", "        int x;"}));
}

// Each case: the user's #define and #undef lines ("<" stands for the first
// system include), then what goes before and after the header include.
TEST(FeatureMacrosTest, LinesAheadOfTheHeaderInclude) {
    const struct {
        std::vector<const char*> lines;
        const char* before;
        const char* after;
    } cases[] = {
        {{"#define _GNU_SOURCE"}, "#define _GNU_SOURCE\n", ""},
        // Reserved names only; other lines are not directives of a name.
        {{"#define N 10", "#define _POSIX_C_SOURCE 200809L", "#define _lower 1", "#define _",
          "#include <x.h>", "#  define  __STDC_WANT_IEC_60559_FUNCS_EXT__ 1", "#defined _X", "#undefine _Y",
          "x #define _Z"},
         "#define _POSIX_C_SOURCE 200809L\n#  define  __STDC_WANT_IEC_60559_FUNCS_EXT__ 1\n",
         ""},
        // Those after the first system include are the unit's alone.
        {{"#define _GNU_SOURCE", "<", "#define _FILE_OFFSET_BITS 64", "#undef _GNU_SOURCE"},
         "#define _GNU_SOURCE\n",
         ""},
        // Each name's last line, in the order of those lines: an #undef
        // too, also of a name the unit never defined.
        {{"#define _A 1", "#define _B 2", "#undef _A", "#undef __STRICT_ANSI__"},
         "#define _B 2\n#undef _A\n#undef __STRICT_ANSI__\n",
         ""},
        // Undefined by the unit before its definition: ahead too, so that
        // a -D of the compile is no clash.
        {{"#undef _POSIX_C_SOURCE", "#define _POSIX_C_SOURCE 200809L"},
         "#undef _POSIX_C_SOURCE\n#define _POSIX_C_SOURCE 200809L\n",
         ""},
        // The unit's first definition would clash with the last one, ahead:
        // undefined after the header include.
        {{"#define _FILE_OFFSET_BITS 32", "#undef _FILE_OFFSET_BITS", "#define _FILE_OFFSET_BITS 64"},
         "#undef _FILE_OFFSET_BITS\n#define _FILE_OFFSET_BITS 64\n",
         "#undef _FILE_OFFSET_BITS\n"},
        // The same definition with other blanks is none; a function-like
        // macro and an object-like one are not the same.
        {{"#define _XOPEN_SOURCE 700", "#undef _XOPEN_SOURCE", "# define\t_XOPEN_SOURCE   700"},
         "#undef _XOPEN_SOURCE\n# define\t_XOPEN_SOURCE   700\n",
         ""},
        {{"#define _F(a) a", "#undef _F", "#define _F (a) a"},
         "#undef _F\n#define _F (a) a\n",
         "#undef _F\n"},
        // A value through other macros: as the run's preprocessor expands
        // it at the first system include, through chains and function-like
        // macros, not into literals, pasted tokens or the name itself; the
        // unit's line then differs and is undefined after.
        {{"#define BASE 200000L", "#define LEVEL (BASE + 809L)", "#define _POSIX_C_SOURCE LEVEL",
          "#undef BASE", "#define BASE 200800L", "#define _X \"LEVEL\" LEVEL##L _X", "#define F(a) a",
          "#define _Y F(LEVEL)", "<", "#define BASE 0"},
         "#define _POSIX_C_SOURCE (200800L + 809L)\n#define _X \"LEVEL\" LEVELL _X\n"
         "#define _Y (200800L + 809L)\n",
         "#undef _POSIX_C_SOURCE\n#undef _X\n#undef _Y\n"},
        {{"#define N 1", "#undef N", "#define _Z N"}, "#define _Z N\n", ""},
        // A definition guarded by #ifndef of its name keeps the guard.
        {{"@#define __STDC_WANT_IEC_60559_FUNCS_EXT__"},
         "#ifndef __STDC_WANT_IEC_60559_FUNCS_EXT__\n#define __STDC_WANT_IEC_60559_FUNCS_EXT__\n#endif\n",
         ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        FeatureMacros f;
        // "@" marks a line guarded by #ifndef of its name.
        for (const char* line : c.lines)
            line[0] == '<'       ? f.systemInclude()
                : line[0] == '@' ? f.directive(line + 1, true)
                                 : f.directive(line);
        std::string what = c.lines.empty() ? "(none)" : c.lines.back();
        EXPECT_EQ(f.before(), c.before) << what;
        EXPECT_EQ(f.after(), c.after) << what;
    }
}

TEST_F(OutputFileTest, AFileThatCannotBeOpenedEndsTheRun) {
    std::string name = dir + "/no/such/dir/foo.ad.c";
    expectFatal([&] { Unparser::init(name.c_str(), "ad_deriv.h"); },
                "Cannot open file for writing: " + name + " \\(No such file or directory\\)\\.");
}

TEST_F(OutputFileTest, AFailedWriteEndsTheRunWithTheFileAndTheReason) {
    std::string name = dir + "/foo.ad.c.part";
    // A file size limit stands for a full disk: writes past it fail with
    // EFBIG once the signal is ignored.
    EXPECT_EXIT(endsRun([&] {
                    signal(SIGXFSZ, SIG_IGN);
                    struct rlimit limit;
                    limit.rlim_cur = limit.rlim_max = 2000;
                    setrlimit(RLIMIT_FSIZE, &limit);
                    Unparser::init(name.c_str(), "ad_deriv.h", "foo.ad.c");
                    for (int i = 0; i < 100; i++) Unparser::outSepln(nullptr, "int x%d", i);
                    // Only the message of the close is to be read.
                    dup2(2, 1);
                    Unparser::close();
                }),
                ::testing::ExitedWithCode(1), "^Cannot write file: foo\\.ad\\.c \\(File too large\\)\\.\n$");
    Unparser::init(name.c_str(), "ad_deriv.h", "foo.ad.c");
    Unparser::outSepln(nullptr, "int x");
    Unparser::close();
    EXPECT_EQ(writer.pfd, nullptr);
    EXPECT_EQ(lines(readFile(name)).back(), "int x;");
}

// How tightly each operator binds is seen in what the writer puts in
// parentheses (expression_test).
TEST(OperatorTableTest, RowsGiveTextAndKindOfEveryOperatorCode) {
    struct Case {
        int code;
        const char* text;
        OperatorKind kind;
        int integerValued;
    };
    const Case cases[] = {
        {ADD_T, " + ", OPK_BINARY, 0},
        {SUB_T, " - ", OPK_BINARY, 0},
        {MUL_T, " * ", OPK_BINARY, 0},
        {DIV_T, " / ", OPK_BINARY, 0},
        {MINUS_T, " -", OPK_UNARY, 0},
        {LT_T, " < ", OPK_BINARY, 0},
        {GT_T, " > ", OPK_BINARY, 0},
        {LE_T, " <= ", OPK_BINARY, 0},
        {GE_T, " >= ", OPK_BINARY, 0},
        {EQ_T, " == ", OPK_BINARY, 0},
        {NQ_T, " != ", OPK_BINARY, 0},
        {NOT_T, " !", OPK_UNARY, 0},
        {OPC_LOGICAL_AND, " && ", OPK_BINARY, 1},
        {OPC_LOGICAL_OR, " || ", OPK_BINARY, 1},
        {OPC_MODULO, " % ", OPK_BINARY, 1},
        {OPC_SHIFT_LEFT, " << ", OPK_BINARY, 1},
        {OPC_BIT_XOR, " ^ ", OPK_BINARY, 1},
        {OPC_SHIFT_RIGHT, " >> ", OPK_BINARY, 1},
        {OPC_BIT_AND, " & ", OPK_BINARY, 1},
        {OPC_BIT_OR, " | ", OPK_BINARY, 1},
        {OPC_COLON, " : ", OPK_BINARY, 1},
        {OPC_PRE_INCREMENT, " ++", OPK_PREFIX, 0},
        {OPC_POST_INCREMENT, "++", OPK_POSTFIX, 0},
        {OPC_PRE_DECREMENT, " --", OPK_PREFIX, 0},
        {OPC_POST_DECREMENT, "--", OPK_POSTFIX, 0},
    };
    int rows = 0;
    for (const OperatorRow* r = operatorRows(); r->code; r++) rows++;
    EXPECT_EQ(rows, int(sizeof cases / sizeof cases[0]));
    for (const Case& c : cases) {
        const OperatorRow& r = operatorRow(c.code);
        EXPECT_STREQ(r.text, c.text) << c.code;
        EXPECT_EQ(r.kind, c.kind) << c.code;
        EXPECT_EQ(isIntegerOperator(c.code), c.integerValued) << c.code;
    }
    EXPECT_EQ(findOperator(22), nullptr);
    EXPECT_EQ(findOperator(2009), nullptr);
    EXPECT_EQ(isIntegerOperator(2009), 0);
}

TEST(OperatorTableTest, CompoundAssignmentsAndTheirRewriting) {
    struct Case {
        int code;
        const char* text;
        int op;
    };
    const Case cases[] = {
        {ADD_T, " += ", ADD_T},
        {SUB_T, " -= ", SUB_T},
        {MUL_T, " *= ", MUL_T},
        {DIV_T, " /= ", DIV_T},
        {OPC_LOGICAL_AND, " &= ", OPC_BIT_AND},
        {OPC_LOGICAL_OR, " |= ", OPC_BIT_OR},
        {OPC_MODULO, " %= ", OPC_MODULO},
        {OPC_SHIFT_LEFT, " <<= ", OPC_SHIFT_LEFT},
        {OPC_BIT_XOR, " ^= ", OPC_BIT_XOR},
        {OPC_SHIFT_RIGHT, " >>= ", OPC_SHIFT_RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(compoundRow(c.code).compoundText, c.text) << c.code;
        EXPECT_EQ(compoundRow(c.code).compoundOp, c.op) << c.code;
    }
    expectFatal([&] { compoundRow(LT_T); }, "Internal error: operator code that has no compound assignment");
    expectFatal([&] { operatorRow(22); }, "Internal error: operator code outside the operator table");
}

TEST(OperatorTableTest, TokensThatWouldRunTogetherAreKeptApart) {
    struct Case {
        const char* before;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a -", "-b", "a - -b"}, {"a +", "+b", "a + +b"}, {"x", "y", "x y"},        {"1", ".5", "1 .5"},
        {"a /", "*p", "a / *p"}, {"a &", "&b", "a & &b"}, {"a <", "=b", "a < =b"},  {"p -", ">x", "p - >x"},
        {"a", "(b)", "a(b)"},    {"(", "x", "(x"},        {"a -", " -b", "a - -b"}, {"", "x", "x"},
        {"a *", "-b", "a *-b"},  {"A :", ":f", "A : :f"}, {"x +", "=y", "x + =y"},
    };
    for (const Case& c : cases) {
        std::string out = c.before;
        appendToken(out, c.text);
        EXPECT_EQ(out, c.expected) << c.before << "|" << c.text;
    }
}

TEST(HandleTableTest, HandlesAreSmallIntegersMappedBackOnlyWhenKnown) {
    HandleTable::clear();
    Expression a, b;
    EXPECT_EQ(HandleTable::add(&a), 1);
    EXPECT_EQ(HandleTable::add(&b), 2);
    EXPECT_EQ(HandleTable::add(&a), 3); // each export its own handle
    EXPECT_EQ(HandleTable::find(1), &a);
    EXPECT_EQ(HandleTable::find(2), &b);
    EXPECT_EQ(HandleTable::find("3"), &a);
    for (const char* bad :
         {"0", "4", "-1", "+1", " 1", "1 ", "1x", "", "0x1", "99999999999999999999", "140737488355328"})
        EXPECT_EQ(HandleTable::find(bad), nullptr) << "'" << bad << "'";
    EXPECT_EQ(HandleTable::find(nullptr), nullptr);
    EXPECT_EQ(HandleTable::find(-5), nullptr);
    HandleTable::clear();
    EXPECT_EQ(HandleTable::count(), 0);
    EXPECT_EQ(HandleTable::find(1), nullptr);
    EXPECT_EQ(HandleTable::add(&b), 1);
    HandleTable::clear();
}

// The commands tavo builds are plain words and single-quoted names: they run
// without a shell, as the shell would run them; anything else goes to it.
TEST(ShellCommandTest, PlainCommandsAreSplitAsTheShellWouldAndTheRestIsLeftToIt) {
    struct Case {
        const char* command;
        bool plain;
        std::vector<std::string> words;
        const char* out;
    } cases[] = {
        {"cc -E 'a b.c_1.c' > 'a b.c_2.c'", true, {"cc", "-E", "a b.c_1.c"}, "a b.c_2.c"},
        {"'/x/run-fold-c' -c '-0' 'f.raw' >'f.fold'", true, {"/x/run-fold-c", "-c", "-0", "f.raw"}, "f.fold"},
        {"perl 'p.pl' '' -I'dir' x=1", true, {"perl", "p.pl", "", "-Idir", "x=1"}, ""},
        {"  gcc\t-E  ", true, {"gcc", "-E"}, ""},
        {"cc 'it'\\''s'", false, {}, ""}, // how a quote is quoted
        {"cc \"a.c\"", false, {}, ""},
        {"cc $HOME/a.c", false, {}, ""},
        {"cc a.c | tee b", false, {}, ""},
        {"cc a.c; rm b", false, {}, ""},
        {"cc a.c > b > c", false, {}, ""},
        {"cc a.c > b c", false, {}, ""},
        {"cc a.c >", false, {}, ""},
        {"cc a.c 2> b", false, {}, ""},
        {"cc *.c", false, {}, ""},
        {"cc ~/a.c", false, {}, ""},
        {"cc 'a.c", false, {}, ""},
        {"CC=gcc cc a.c", false, {}, ""},
        {"exec cc a.c", false, {}, ""},
        {"if", false, {}, ""},
        {"> b", false, {}, ""},
        {"", false, {}, ""},
        {"''", false, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string out;
        EXPECT_EQ(splitCommand(c.command, words, out), c.plain) << c.command;
        if (!c.plain) continue;
        EXPECT_EQ(words, c.words) << c.command;
        EXPECT_EQ(out, c.out) << c.command;
    }
}

TEST(ShellCommandTest, WithOrWithoutAShellTheStatusAndTheOutputAreTheSame) {
    char dir[] = "/tmp/shellcommand.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string d = dir;
    {
        std::ofstream in(d + "/in file");
        in << "text\n";
    }
    auto read = [](const std::string& name) {
        std::ifstream f(name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    // Without a shell (plain words), then through one (a double quote).
    EXPECT_EQ(runShellCommand("cat " + shellWord(d + "/in file") + " > " + shellWord(d + "/out 1")), 0);
    EXPECT_EQ(read(d + "/out 1"), "text\n");
    EXPECT_EQ(runShellCommand("cat \"" + d + "/in file\" > " + shellWord(d + "/out 2")), 0);
    EXPECT_EQ(read(d + "/out 2"), "text\n");
    EXPECT_EQ(runShellCommand("sh -c 'exit 3'"), 3);
    EXPECT_EQ(runShellCommand("sh -c \"exit 3\""), 3);
    EXPECT_EQ(runShellCommand(shellWord(d + "/no such program") + " a"), SHELL_NOT_RUN);
    EXPECT_EQ(runShellCommand("sh -c 'kill -TERM $$'"), SHELL_NOT_RUN);
    // An output that cannot be made: the command does not run, the reason is said.
    testing::internal::CaptureStdout();
    EXPECT_EQ(runShellCommand("cat " + shellWord(d + "/in file") + " > " + shellWord(d + "/no/such")), 2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot write file: " + d + "/no/such"),
              std::string::npos);
    // A program found through PATH as exec would find it: a directory and
    // a file that cannot be executed of its name come first and are passed
    // over; asked again, the same program runs.
    for (const char* sub : {"/a", "/b", "/c", "/a/probe"}) mkdir((d + sub).c_str(), 0755);
    {
        std::ofstream(d + "/b/probe") << "#!/bin/sh\nexit 5\n";
        std::ofstream(d + "/c/probe") << "#!/bin/sh\nexit 4\n";
    }
    chmod((d + "/c/probe").c_str(), 0755);
    const char* path = getenv("PATH");
    std::string saved = path != nullptr ? path : "";
    setenv("PATH", (d + "/a:" + d + "/b:" + d + "/c:" + saved).c_str(), 1);
    EXPECT_EQ(runShellCommand("probe x"), 4);
    EXPECT_EQ(runShellCommand("probe y"), 4);
    setenv("PATH", saved.c_str(), 1);
    for (const char* f : {"/in file", "/out 1", "/out 2", "/b/probe", "/c/probe"}) unlink((d + f).c_str());
    for (const char* sub : {"/a/probe", "/a", "/b", "/c"}) rmdir((d + sub).c_str());
    rmdir(dir);
}

// The scan of a written unit for a macro of the user's that names itself:
// the place of the refusal, or "" where the text passes. Each #define of
// the text is noted at "f.c, line N", N its line in the text.
TEST(SelfMacroCheck, RefusesOnlyAUseThatTheCompilerWouldExpandAgain) {
    const struct {
        const char* text;
        const char* refused;
    } cases[] = {
        {"#define n (n + 1)\nint g(void) { return n; }\n", "f.c, line 1"},
        {"#define n \\\n  (n + 1)\nint k = n;\n", "f.c, line 1"},
        // Not a use: a comment, a literal, another name, a number.
        {"#define n (n + 1)\n/* n */ // n\nconst char *s = \"n\\\" n\"; int c = 'n', n_1 = 0x1n;\n", ""},
        {"#define n (n + 1)\n#undef n\nint n;\n", ""},
        {"#define m 1\n#undef m\n#define n (n + m)\nint k = n;\n", "f.c, line 3"},
        // Through another macro, once both are in force.
        {"#define a (b + 1)\nint k = a;\n#define b (a * 2)\n", ""},
        {"#define a (b + 1)\n#define b (a * 2)\nint k = a;\n", "f.c, line 1"},
        // A function-like one only before '(', its parameters not names.
        {"#define sq(x) sq((x) + 1.0)\ndouble (*p)(double) = sq;\n",
         ""
         ""},
        {"#define sq(x) sq((x) + 1.0)\ndouble v = sq\n (2.0);\n", "f.c, line 1"},
        {"#define sq(sq) (sq * sq)\ndouble v = sq(2.0);\n", ""},
        // Giving back what it replaces: harmless, a call of another
        // number of arguments not.
        {"#define foo foo\n#define y w\n#define w y\nint foo, y;\n", ""},
        {"#define f(x, y) f(x, y)\nint k = f((1, 2), 3);\n", ""},
        {"#define f(x) f(x)\nint k = f(&v, 2);\n", "f.c, line 1"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::string want = c.refused;
        DefinePlaces places;
        int line = 1;
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1, line++) {
            noteDefinePlaces(places, text.substr(at, text.find('\n', at) - at),
                             "f.c, line " + std::to_string(line));
            if (text.find('\n', at) == std::string::npos) break;
        }
        testing::internal::CaptureStdout();
        bool refused = false;
        try {
            checkSelfMacros(text, places);
        } catch (const RunFailure&) {
            refused = true;
        }
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(refused, !want.empty()) << text;
        if (!want.empty()) {
            EXPECT_EQ(out.compare(0, want.size() + 2, want + ": "), 0) << text << out;
        }
    }
    // A header written as an include line brings its directives in there.
    DefinePlaces places;
    noteIncludedDirectives(places, "#if !defined(G)\n#define G\n#include \"lib.ad.h\"\n#endif",
                           "#define n (n + 1)", "lib.h, line 2");
    testing::internal::CaptureStdout();
    EXPECT_THROW(checkSelfMacros("int m = n;\n#include \"lib.ad.h\"\nint k = n;\n", places), RunFailure);
    EXPECT_EQ(testing::internal::GetCapturedStdout().compare(0, 14, "lib.h, line 2:"), 0);
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(checkSelfMacros("int m = n;\n#include \"other.ad.h\"\nint k = n;\n", places));
    testing::internal::GetCapturedStdout();
}

} // namespace
