// The include handler over marker declarations parsed by c2pdb: which
// statements it keeps, drops or recodes, and the include texts it writes.

#include <string>
#include <vector>

#include "FrontEndTestSupport.h"
#include "lib/OXRString.h"
#include "pdb/db/variants.h"
#include "translator/driver/Driver.h"
#include "translator/driver/StateManager.h"
#include "translator/frontend/IncludeMarkers.h"

namespace {

struct TextCase {
    const char* name;
    IncludeHandler::Signal sig;
    int standard;
    const char* text;
};

TEST(IncludeText, Table) {
    const TextCase cases[] = {
        {"math.h", IncludeHandler::SIGNAL_SYSTEM_BEGIN, 0, "#include <math.h>\n#include \"pdfunlib.h\""},
        {"stdio.h", IncludeHandler::SIGNAL_SYSTEM_BEGIN, 0, "#include <stdio.h>"},
        {"std.h", IncludeHandler::SIGNAL_USER_BEGIN, 1, "#include \"std.h\""},
        {"inc.h", IncludeHandler::SIGNAL_USER_BEGIN, 0,
         "#if !defined(AD_INCLUDE_inc_46_h)\n#define AD_INCLUDE_inc_46_h\n#include \"inc.ad.h\"\n#endif"},
        // No '.': the name as it stands, still inside its quotes.
        {"foo", IncludeHandler::SIGNAL_USER_BEGIN, 0,
         "#if !defined(AD_INCLUDE_foo)\n#define AD_INCLUDE_foo\n#include \"foo\"\n#endif"},
        // A '.' only in a directory part does not take the ".ad".
        {"../inc/foo", IncludeHandler::SIGNAL_USER_BEGIN, 0,
         "#if !defined(AD_INCLUDE__46__46__47_inc_47_foo)\n#define AD_INCLUDE__46__46__47_inc_47_foo\n"
         "#include \"../inc/foo\"\n#endif"},
        {"../inc/foo.h", IncludeHandler::SIGNAL_USER_BEGIN, 0,
         "#if !defined(AD_INCLUDE__46__46__47_inc_47_foo_46_h)\n#define "
         "AD_INCLUDE__46__46__47_inc_47_foo_46_h\n"
         "#include \"../inc/foo.ad.h\"\n#endif"},
        {"", IncludeHandler::SIGNAL_SYSTEM_BEGIN, 0, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(IncludeHandler::includeText(c.name, c.sig, c.standard), c.text) << c.name;
    EXPECT_EQ(IncludeHandler::unescapeDefine("#define S \\\"x\\\" \\\\n"), "#define S \"x\" \\\\n");
}

// The answers of the handler to the top-level statements of a file:
// "-" dropped, "I:<text>" include, "E" include end, "S:<text>" define
// line, "d" an ordinary statement kept.
class HandlerTest : public fetest::WorkDir {
protected:
    std::vector<std::string> answers(const std::string& text) {
        std::vector<std::string> out;
        DbFile* f = load("h.c", text);
        if (f == nullptr) return out;
        IncludeHandler h(run.stateManager);
        DbStatement* global = f->firstStmt();
        for (DbStatement* s = global->nextInFile(); s != nullptr; s = s->nextInChildList()) {
            DbStatement* t = h.handle(s);
            if (t == nullptr) {
                out.push_back("-");
                continue;
            }
            DbExpression* e = t->expr(0);
            const char* txt =
                e != nullptr && e->record()->value.text != nullptr ? e->record()->value.text : "";
            switch (t->variant()) {
                case INCLUDE_STMT:
                    out.push_back(std::string("I:") + txt);
                    break;
                case INCLUDE_END_STMT:
                    out.push_back("E");
                    break;
                case STRING_STMT:
                    out.push_back(std::string("S:") + txt);
                    break;
                default:
                    out.push_back("d");
            }
        }
        lastState = h.includeState();
        lastFeatures = h.features;
        return out;
    }

    static std::string userInclude(int n, const char* name, const char* body) {
        return "char *g_ad_USER_INCLUDE_BEGIN" + std::to_string(n) + " = \"" + name + "\";\n" + body +
            "char *g_ad_USER_INCLUDE_END" + std::to_string(n) + " = \"" + name + "\";\n";
    }
    static std::string systemInclude(int n, const char* name, const char* body) {
        return "char *g_ad_SYSTEM_INCLUDE_BEGIN" + std::to_string(n) + " = \"" + name + "\";\n" + body +
            "char *g_ad_SYSTEM_INCLUDE_END" + std::to_string(n) + " = \"" + name + "\";\n";
    }
    TAVO run; // the test's own: its options and name sets start afresh
    int lastState = 0; // no walk yet
    FeatureMacros lastFeatures;
};

using V = std::vector<std::string>;

TEST_F(HandlerTest, InlinedUserIncludeKeepsItsDeclarations) {
    V got = answers(userInclude(1, "inc.h", "int a;\n") + "int b;\n");
    EXPECT_EQ(got, (V{"-", "d", "-", "d"}));
    EXPECT_EQ(lastState, IncludeHandler::STATE_IN_USER_INCLUDE);
}

TEST_F(HandlerTest, UninlinedUserIncludeBecomesAGuardedLine) {
    run.stateManager.optionFlags = 1 << OPT_NO_INLINE_INCLUDES;
    V got = answers(userInclude(1, "inc.h", "int a;\n") + "int b;\n");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "I:" + IncludeHandler::includeText("inc.h", IncludeHandler::SIGNAL_USER_BEGIN, 0));
    EXPECT_EQ((V{got[1], got[2], got[3]}), (V{"d", "E", "d"}));
    EXPECT_EQ(lastState, IncludeHandler::STATE_TOP_LEVEL);
}

TEST_F(HandlerTest, StandardAndSystemIncludes) {
    StateManager::getStandardIncludeNames().add(new OXRString("std.h"));
    V got = answers(userInclude(1, "std.h", "int a;\n") +
                    systemInclude(2, "math.h", "double sin(double);\n") + "int b;\n");
    EXPECT_EQ(
        got,
        (V{"I:#include \"std.h\"", "d", "E", "I:#include <math.h>\n#include \"pdfunlib.h\"", "d", "E", "d"}));
}

TEST_F(HandlerTest, SystemIncludeInsideInlinedUserInclude) {
    V got =
        answers(userInclude(1, "inc.h",
                            (systemInclude(2, "stdio.h", "int puts(const char*);\n") + "int a;\n").c_str()) +
                "int b;\n");
    EXPECT_EQ(got, (V{"-", "I:#include <stdio.h>", "d", "E", "d", "-", "d"}));
    EXPECT_EQ(lastState, IncludeHandler::STATE_IN_USER_INCLUDE);
}

// Where a walk that stops before the end markers is left: each of the four
// states by its name.
TEST_F(HandlerTest, EachStateIsReachedAndNamed) {
    const std::string userBegin = "char *g_ad_USER_INCLUDE_BEGIN1 = \"inc.h\";\n";
    const std::string systemBegin = "char *g_ad_SYSTEM_INCLUDE_BEGIN2 = \"stdio.h\";\n";
    const struct {
        std::string text;
        IncludeHandler::IncludeState state;
    } cases[] = {
        {"int a;\n", IncludeHandler::STATE_TOP_LEVEL},
        {systemBegin + "int a;\n", IncludeHandler::STATE_IN_INCLUDE_LINE},
        {userBegin + "int a;\n", IncludeHandler::STATE_IN_USER_INCLUDE},
        {userBegin + systemBegin + "int a;\n", IncludeHandler::STATE_IN_NESTED_INCLUDE_LINE},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(answers(c.text).empty()) << c.text;
        EXPECT_EQ(lastState, c.state) << c.text;
        // Each case opens a project of its own.
        delete project;
        project = nullptr;
    }
}

TEST_F(HandlerTest, DefineLineLosesItsQuoteEscapes) {
    V got = answers(
        "char *g_ad_USER_DEFINE_DEF1 = \"#define N 3\";\nchar *g_ad_USER_DEFINE_DEF2 = "
        "\"#define S \\\"s\\\"\";\nint x;\n");
    EXPECT_EQ(got, (V{"S:#define N 3", "S:#define S \"s\"", "d"}));
}

// The feature macros are the reserved names' define lines up to the first
// system include, wherever the walk stands: at top level, in a user header
// inlined or written as an include line.
TEST_F(HandlerTest, FeatureMacrosEndAtTheFirstSystemInclude) {
    auto def = [](int n, const char* line) {
        return "char *g_ad_USER_DEFINE_DEF" + std::to_string(n) + " = \"" + line + "\";\n";
    };
    // The macros file's pair, which has no name, is no system include.
    const std::string head = systemInclude(1, "", "int m;\n") + def(2, "#define _GNU_SOURCE") +
        def(3, "#define N 3") + userInclude(4, "config.h", def(5, "#define _FILE_OFFSET_BITS 64").c_str());
    const std::string ahead = "#define _GNU_SOURCE\n#define _FILE_OFFSET_BITS 64\n";
    const std::string late = def(9, "#define _XOPEN_SOURCE 700");
    const struct {
        std::string text;
        std::string before;
        bool uninlined;
    } cases[] = {
        {head + systemInclude(6, "math.h", "double sin(double);\n") + late, ahead, false},
        {head + systemInclude(6, "math.h", "double sin(double);\n") + late, ahead, true},
        {head + userInclude(6, "std.h", "int s;\n") + late, ahead, false},
        {head + userInclude(6, "inc.h", systemInclude(7, "stdio.h", "int puts(const char*);\n").c_str()) +
             late,
         ahead, false},
        {head + userInclude(6, "inc.h", systemInclude(7, "stdio.h", "int puts(const char*);\n").c_str()) +
             late,
         ahead, true},
        // No system include: all of them.
        {head + late, ahead + "#define _XOPEN_SOURCE 700\n", true},
    };
    for (const auto& c : cases) {
        run.stateManager.optionFlags = c.uninlined ? 1 << OPT_NO_INLINE_INCLUDES : 0;
        StateManager::getStandardIncludeNames().flush();
        StateManager::getStandardIncludeNames().add(new OXRString("std.h"));
        ASSERT_FALSE(answers(c.text).empty()) << c.text;
        EXPECT_EQ(lastFeatures.before(), c.before) << c.text;
        delete project;
        project = nullptr;
    }
}

TEST_F(HandlerTest, UnpairedAndUnnumberedMarkersNeverOpenOrClose) {
    // An end without its begin is an ordinary answer at top level; a begin
    // without a number is dropped and leaves the state alone.
    V got = answers(
        "char *g_ad_SYSTEM_INCLUDE_END7 = \"x.h\";\n"
        "char *g_ad_SYSTEM_INCLUDE_BEGIN = \"y.h\";\nint a;\n"
        "char *g_ad_SYSTEM_INCLUDE_BEGIN0 = \"z.h\";\nint b;\n");
    EXPECT_EQ(got, (V{"d", "-", "d", "-", "d"}));
    EXPECT_EQ(lastState, IncludeHandler::STATE_TOP_LEVEL);
}

TEST_F(HandlerTest, MarkerShapedDeclarationsThatAreNoMarkers) {
    V got = answers("char *g_ad_OTHER1 = \"x\";\nint *g_ad_USER_INCLUDE_BEGIN1 = 0;\n");
    EXPECT_EQ(got, (V{"d", "d"}));
    EXPECT_EQ(lastState, IncludeHandler::STATE_TOP_LEVEL);
}

} // namespace
