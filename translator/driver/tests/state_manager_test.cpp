// Run options: name sets and control values built from the init files, the
// include directories, the macro line as the preprocessor receives it, the
// macros file, temporary files, and the small program-wide helpers.

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "translator/driver/Driver.h"
#include "translator/driver/ModuleManager.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

// Checks how run options come out of an init file and the command line, and what the driver's
// small helpers return. Most tests go through the fixture, which writes tavo.init in a work
// directory, calls init() and reads the results from the state manager or its static readers. Both
// look at the one process-wide run, so a later init() replaces the options under test. Failures
// and exits are tried in a child process, which is judged by its message and the files it leaves.
OXRList* listOf(std::vector<std::string> items) {
    OXRList* l = new OXRList(LIST_OWNS_ELEMENTS);
    for (auto& s : items) l->add(new OXRString(s.c_str()));
    return l;
}

using V = std::vector<std::string>;

class RunOptions : public WorkDir {
protected:
    void SetUp() override {
        WorkDir::SetUp();
        writeFile(path("mod"), "#!/bin/sh\nexit 0\n", true);
    }
    // Loads tavo.init = modules section + `text` and runs init with one
    // module selected.
    StateManager& init(const std::string& text, V defines = {}, V dirs = {}, int flags = 0,
                       const char* model = "") {
        // The text follows the [MODULES] section directly, so it must open a section of its own; a
        // bare key would land among the modules.
        writeFile(path("tavo.init"), "[MODULES]\nm = deriv,mod\n" + text);
        OXRList modules(LIST_OWNS_ELEMENTS);
        modules.add(new OXRString("m"));
        OXRList* d = listOf(defines);
        OXRList* i = listOf(dirs);
        sm.init(flags, modules, model, *d, *i, -1);
        // listOf() leaves ownership with its caller, and each list owns its strings. They go as
        // soon as init() returns, although the tests read the options afterwards.
        delete d;
        delete i;
        return sm;
    }
    // The process's run: the static readers read its options, and its
    // files go at every exit.
    StateManager& sm = TAVO::ofRun().stateManager;
};

// Names listed under opposed headings settle which one wins: both and x stand under the active and
// the inactive section, and come out active only.
TEST_F(RunOptions, NameSets) {
    init(
        "[ACTIVE_FUNCTIONS]\nboth\nactive_only\n"
        "[INACTIVE_FUNCTIONS]\nboth\ninactive_only\n"
        "[INTRINSIC_FUNCTIONS]\nsin\n"
        "[NO_PREFIX_FUNCTIONS]\nmain\n"
        "[ACTIVE_VARIABLES]\nx\n"
        "[INACTIVE_VARIABLES]\nx\ny\n"
        "[UNINLINE_INCLUDES]\nu.h\n"
        "[STANDARD_INCLUDES]\nstd.h\n"
        "[INACTIVE_TYPES]\nmytype\n");
    struct {
        const char* name;
        bool active, inactive, noPrefix, intrinsic;
    } funcs[] = {
        // ACTIVE wins over INACTIVE, and keeps the name out of no-prefix.
        {"both", true, false, false, false},         {"active_only", true, false, false, false},
        {"inactive_only", false, true, true, false}, {"sin", true, false, true, true},
        {"main", false, false, true, false},         {"other", false, false, false, false},
    };
    for (auto& f : funcs) {
        OXRString n(f.name);
        EXPECT_EQ(StateManager::isActiveFuncName(n) != 0, f.active) << f.name;
        EXPECT_EQ(StateManager::isInactiveFuncName(n) != 0, f.inactive) << f.name;
        // The no-prefix set holds more than its own section: inactive_only and the intrinsic sin
        // are in it beside main.
        EXPECT_EQ(StateManager::getNoPrefixFuncNames().find(&n, 0) != nullptr, f.noPrefix) << f.name;
        EXPECT_EQ(StateManager::isIntrinsicName(n) != 0, f.intrinsic) << f.name;
    }
    OXRString x("x"), y("y");
    EXPECT_NE(StateManager::getActiveVarNames().find(&x, 0), nullptr);
    EXPECT_EQ(StateManager::getInactiveVarNames().find(&x, 0), nullptr);
    EXPECT_NE(StateManager::getInactiveVarNames().find(&y, 0), nullptr);

    // A standard include also counts as not inlined, so std.h follows u.h here although only u.h
    // is listed under UNINLINE_INCLUDES.
    EXPECT_EQ(texts(StateManager::getUninlinedIncludeNames()), (V{"u.h", "std.h"}));
    EXPECT_EQ(texts(StateManager::getStandardIncludeNames()), (V{"std.h"}));
    // The two built-in names come first, before those of the init file.
    EXPECT_EQ(texts(StateManager::getInactiveTypeNames()), (V{"InactiveDouble", "InactiveFloat", "mytype"}));
    // DERIV_TYPE is not followed either, though it is absent from the inactive type names.
    for (const char* t : {"DERIV_TYPE", "InactiveDouble", "InactiveFloat", "mytype"})
        EXPECT_TRUE(StateManager::isNoFollowTypeName(t)) << t;
    EXPECT_FALSE(StateManager::isNoFollowTypeName("double"));

    // A name added after init() is found at once, without being in the init file.
    StateManager::addIntrinsicName("cbrt");
    EXPECT_TRUE(StateManager::isIntrinsicName("cbrt"));
}

TEST_F(RunOptions, ControlValues) {
    testing::internal::CaptureStdout();
    init("[GENERAL]\nprefix = ad_\nfilename_trans =\noxr_version = 2.1\n");
    EXPECT_STREQ(sm.getPrefix(), "ad_");
    EXPECT_STREQ(sm.getVarPrefix(), "");
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_OXR_VERSION), "2.1");
    // An empty filename_trans gets the default, just as the absent guard does below.
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_FILENAME_TRANS), "%b.ad.%s");
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_GUARD), "_%B_%S");
    // The numbers 8 and -1 yield an empty string, not a failure.
    EXPECT_EQ(sm.getStringControlValue(8), "");
    EXPECT_EQ(sm.getStringControlValue(-1), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The preprocessor default comes with its message once per run, though
    // every source asks for it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_CPP), "cc -E");
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_CPP), "cc -E");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing cpp entry -- using \"cc -E\" as default!\n");
    // Only the language bit is set and no init file is loaded: that is enough to get the C++
    // default and its own message.
    StateManager cxx;
    cxx.optionFlags = 1 << OPT_CPLUSPLUS;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cxx.getStringControlValue(CONTROL_VALUE_CPP), "c++ -E");
    EXPECT_EQ(cxx.getStringControlValue(CONTROL_VALUE_CPP), "c++ -E");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing CPP entry -- using \"c++ -E\" as default!\n");

    // The two keys differ only in case, so the lookup has to respect it: cpp serves C and CPP
    // serves C++.
    init("[SYSTEM]\ncpp = \"gcc -E -P\"\nCPP = \"g++ -E\"\n");
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_CPP), "gcc -E -P");
    init("[SYSTEM]\ncpp = \"gcc -E -P\"\nCPP = \"g++ -E\"\n", {}, {}, 1 << OPT_CPLUSPLUS);
    EXPECT_EQ(sm.getStringControlValue(CONTROL_VALUE_CPP), "g++ -E");
}

TEST_F(RunOptions, ModelAndReportingLevel) {
    struct {
        const char* model;
        // The model name is matched with its case: "Assoc" falls back to the coupled model without
        // an error, as the empty name does.
        int expected;
    } models[] = {{"assoc", MAP_MODEL_ASSOC},
                  {"Assoc", MAP_MODEL_COUPLED},
                  {"coupled", MAP_MODEL_COUPLED},
                  {"", MAP_MODEL_COUPLED}};
    for (auto& m : models) {
        init("", {}, {}, 0, m.model);
        EXPECT_EQ(sm.getMapModel(), m.expected) << m.model;
    }
    // Separate managers are loaded through initManager alone, so nothing set by the loop above can
    // reach them.
    StateManager absent;
    writeFile(path("tavo.init"), "[MODULES]\nm = deriv,mod\n");
    absent.initManager.init("", "tavo.init", "");
    EXPECT_EQ(absent.getExceptionReportingLevel(), "reportonce");

    StateManager empty;
    // A key present without a value stays empty. The default reportonce stands in only for an
    // absent key, unlike filename_trans, where an empty value gets the default too.
    writeFile(path("r.init"), "[INTRINSIC_CONTROL]\nreporting =\n");
    empty.initManager.init("", "r.init", "");
    EXPECT_EQ(empty.getExceptionReportingLevel(), "");

    StateManager given;
    writeFile(path("g.init"), "[INTRINSIC_CONTROL]\nreporting = everytime\n");
    given.initManager.init("", "g.init", "");
    EXPECT_EQ(given.getExceptionReportingLevel(), "everytime");
}

TEST_F(RunOptions, IncludeDirectories) {
    struct {
        // Both ':' and ',' separate directories, and empty pieces are dropped: "::/b::" adds only
        // /b. The command line's /a stays ahead of them all.
        const char* value;
        V dirs;
    } cases[] = {
        {"/b:/c", {"/a", "/b", "/c"}},
        {"/b,/c:/d,/e", {"/a", "/b", "/c", "/d", "/e"}},
        {"::/b::", {"/a", "/b"}},
        {"", {"/a"}},
    };
    for (auto& c : cases) {
        init(std::string("[GENERAL]\ninclude_dirs = \"") + c.value + "\"\n", {}, {"/a"});
        EXPECT_EQ(texts(StateManager::getIncludeDirs()), c.dirs) << c.value;
    }
    // A long value is never cut.
    std::string longDir = "/" + std::string(3000, 'd');
    init("[GENERAL]\ninclude_dirs = " + longDir + ":/z\n");
    EXPECT_EQ(texts(StateManager::getIncludeDirs()), (V{longDir, "/z"}));
}

// The preprocessor command is run by a shell; a fake preprocessor records
// the arguments it receives, one per line between angle brackets.
std::string argvThroughShell(const std::string& arguments) {
    // The quoted "$@" keeps each argument whole, so an argument with a space stays on one line and
    // an empty one still shows as <>.
    writeFile("fakecpp", "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > argv.txt\n", true);
    std::string command = "./fakecpp " + arguments;
    EXPECT_EQ(system(command.c_str()), 0) << command;
    return readFile("argv.txt");
}

TEST_F(RunOptions, DefinitionsReachThePreprocessorUnchanged) {
    // A known HOME makes an unwanted expansion visible: $HOME left open to the shell would arrive
    // as /home/nobody.
    setenv("HOME", "/home/nobody", 1);
    // In the init file D1 reads "say \"hi\"", and its value is say "hi" with the inner quotes
    // kept.
    init("[DEFINES]\nD1 = \"say \\\"hi\\\"\"\nEMPTY\n",
         {"N=3", "S='a'", "H=$HOME", "B=`echo hi`", "Q=\"x\"", "BS=a\\b", "SP=a b", "X"});
    // Command line definitions come before those of the init file. A bare X becomes -DX, while the
    // valueless key EMPTY becomes -DEMPTY=. The line must end in a space, or in.c would run into
    // the last definition.
    EXPECT_EQ(argvThroughShell(std::string(sm.getMacroDefinesLine()) + "in.c"),
              "<-DN=3>\n<-DS='a'>\n<-DH=$HOME>\n<-DB=`echo hi`>\n<-DQ=\"x\">\n<-DBS=a\\b>\n"
              "<-DSP=a b>\n<-DX>\n<-DD1=say \"hi\">\n<-DEMPTY=>\n<in.c>\n");
    init("");
    EXPECT_EQ(sm.getMacroDefinesLine(), "");
}

TEST_F(RunOptions, MacroNamesListKeepsItsArgument) {
    init("");
    EXPECT_EQ(sm.buildUnexpandedMacroNamesLine(), "");
    // Quoting turns the empty list into '', which the shell still passes as an argument; unquoted
    // it would vanish and b would move into its place.
    EXPECT_EQ(argvThroughShell("a " + std::string(shellQuote(sm.buildUnexpandedMacroNamesLine())) + " b"),
              "<a>\n<>\n<b>\n");
    init("[UNEXPANDED_MACROS]\nMAX = \"#define MAX(a,b) ((a)>(b)?(a):(b))\"\nMIN\n");
    // Every name is followed by a comma, the last one too, and MIN is listed although it has no
    // definition.
    EXPECT_EQ(sm.buildUnexpandedMacroNamesLine(), "MAX,MIN,");
}

TEST_F(RunOptions, MacrosFile) {
    init("[UNEXPANDED_MACROS]\nMAX = \"#define MAX(a,b) ((a)>(b)?(a):(b))\"\nMIN\n");
    const std::string fixed =
        "typedef double InactiveDouble;\n"
        "typedef float InactiveFloat;\n"
        "#define TAVO_ARCH \"LINUX\"\n"
        "#define __NO_MATH_INLINES\n";
    std::string first = static_cast<const char*>(sm.createUnexpandedMacrosFile());
    std::string second = static_cast<const char*>(sm.createUnexpandedMacrosFile());
    // .tavo.tmp.<pid>.<count>: the run's own, one number up each time.
    const std::string run = ".tavo.tmp." + std::to_string(getpid()) + ".";
    // Finding the stem at position 0 means the name starts with it. The assertions stop the test
    // here, because the substr() and stoi() calls below rely on that prefix.
    ASSERT_EQ(first.rfind(run, 0), 0u);
    ASSERT_EQ(second.rfind(run, 0), 0u);
    EXPECT_EQ(std::stoi(second.substr(run.size())), std::stoi(first.substr(run.size())) + 1);
    // MAX contributes its definition and a newline; MIN has no text and leaves only an empty line,
    // hence the two newlines at the end.
    EXPECT_EQ(readFile(first), fixed + "#define MAX(a,b) ((a)>(b)?(a):(b))\n\n");
    EXPECT_EQ(readFile(second), readFile(first));

    init("");
    EXPECT_EQ(readFile(static_cast<const char*>(sm.createUnexpandedMacrosFile())), fixed);
}

TEST_F(RunOptions, PrefixesStartCNames) {
    // An empty prefix is accepted, and digits may appear after the first character.
    for (const char* good : {"", "ad_", "_", "AD9", "x"}) {
        init(std::string("[GENERAL]\nprefix = \"") + good + "\"\nvar_prefix = " + "g_\n");
        EXPECT_STREQ(sm.getPrefix(), good);
    }
    struct {
        const char* key;
        // One value for each way to fail: a leading digit, a hyphen, a trailing space, and bytes
        // outside ASCII.
        const char* value;
    } bad[] = {
        {"prefix", "1x_"}, {"var_prefix", "a-b"}, {"type_prefix", "T "}, {"class_prefix", "\xc3\xa9_"}};
    for (auto& b : bad) {
        SCOPED_TRACE(b.key);
        expectFatal([&] { init(std::string("[GENERAL]\n") + b.key + " = \"" + b.value + "\"\n"); },
                    std::string("^The ") + b.key + " \"" + b.value +
                        "\" \\(section GENERAL\\) cannot start a C identifier");
    }
}

// The name the run's next temporary file takes.
static std::string nextTempName() {
    // Asking for a name uses up a number, so the answer is one above the probe: a probe ending in
    // .4 gives .5. It holds only until another temporary name is taken.
    std::string probe = static_cast<const char*>(TAVO::ofRun().getTempFileName(0, nullptr));
    size_t count = probe.rfind('.') + 1;
    return probe.substr(0, count) + std::to_string(std::stoi(probe.substr(count)) + 1);
}

TEST_F(RunOptions, MacrosFileNeverFollowsAPlantedLink) {
    init("");
    std::string next = nextTempName();
    writeFile("victim", "keep\n");
    // The link sits on the predicted name, so writing through it would overwrite "keep" in victim.
    ASSERT_EQ(symlink("victim", next.c_str()), 0);
    std::string made = static_cast<const char*>(sm.createUnexpandedMacrosFile());
    // Without this match the link would not have been in the way, and the checks below would prove
    // nothing.
    EXPECT_EQ(made, next);
    EXPECT_EQ(readFile("victim"), "keep\n");
    struct stat st;
    // lstat() looks at the name itself; stat() would follow a remaining link and report the
    // regular file behind it.
    ASSERT_EQ(lstat(made.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(RunOptions, MacrosFileCannotBeCreated) {
    init("");
    // A non-empty directory under the next name can be neither removed nor
    // replaced.
    std::string next = nextTempName();
    std::filesystem::create_directories(next + "/inside");
    // The pattern leaves the process id and the count open, and fixes the system's reason at the
    // end.
    expectFatal([&] { sm.createUnexpandedMacrosFile(); },
                "^Could not write the temporary file \\.tavo\\.tmp\\.[0-9]+\\.[0-9]+: Is a directory\n$");
}

std::vector<std::string> tempFilesHere() {
    std::vector<std::string> v;
    // Matches by prefix, so it also counts files made by the test process itself; a test that
    // expects none must not make any before the call.
    for (auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename().string().rfind(".tavo.tmp.", 0) == 0)
            v.push_back(e.path().filename().string());
    return v;
}

TEST_F(RunOptions, TemporaryFilesGoneAtEveryExit) {
    init("");
    // The child makes two macros files, keeps a hard link to one as proof,
    // and ends through fatal() or normally.
    expectFatal(
        [&] {
            sm.createUnexpandedMacrosFile();
            // A hard link keeps the file's contents reachable after its own name is removed. It
            // shows the file really was made, since an empty directory listing alone would also
            // fit a child that made none.
            link(sm.createUnexpandedMacrosFile(), "proof_fatal");
            fatal("stop");
        },
        "^stop\n$");
    EXPECT_TRUE(exists("proof_fatal"));
    EXPECT_TRUE(tempFilesHere().empty());

    // exit() runs the exit handlers and the destructors of static objects, the path a normal end
    // of the program takes.
    EXPECT_EXIT(
        {
            link(sm.createUnexpandedMacrosFile(), "proof_normal");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(exists("proof_normal"));
    EXPECT_TRUE(tempFilesHere().empty());
}

TEST(Helpers, TemporaryFileNames) {
    TAVO run;
    // The given text goes before the count, and a null one adds nothing. Both calls draw on one
    // count, which starts at 0 in a new run, so the names end in x0 and 1.
    std::string a = static_cast<const char*>(run.getTempFileName(0, "x"));
    std::string b = static_cast<const char*>(run.getTempFileName(0, nullptr));
    const std::string stem = ".tavo.tmp." + std::to_string(getpid()) + ".";
    EXPECT_EQ(a, stem + "x0");
    EXPECT_EQ(b, stem + "1");
}

TEST(Helpers, EncodeName) {
    struct {
        // A byte that is no ASCII letter, digit or underscore becomes its decimal value between
        // underscores: '.' is 46 and gives _46_. The encoding goes byte by byte, so the two bytes
        // C3 A9 give _195__169_.
        const char* in;
        const char* out;
    } cases[] = {
        {"foo.c", "foo_46_c"},
        {"a-b.c", "a_45_b_46_c"},
        {"_x9", "_x9"},
        {"\xC3\xA9.c", "_195__169__46_c"},
        {"", ""},
        {"a b", "a_32_b"},
    };
    for (auto& c : cases) EXPECT_EQ(encodeName(OXRString(c.in)), c.out) << c.in;
    // Long names are never cut.
    std::string longName(3000, '.');
    // Each dot grows to the four characters _46_, so 3000 of them give 12000.
    EXPECT_EQ(encodeName(OXRString(longName.c_str())).length(), 3000 * 4);
}

TEST(Helpers, WarningAndDebugMessages) {
    TAVO run;
    testing::internal::CaptureStdout();
    // Prints nothing, as the level is raised only on the next line. debugMsg() is not handed a
    // run, yet follows the level of this local one.
    debugMsg("hidden %d", 1);
    run.debugLevel = 1;
    debugMsg("shown %d", 2);
    // The place is not read; any storage stands for it.
    alignas(16) char place[64] = {};
    warning(*reinterpret_cast<Declaration*>(place), "careful %s", "now");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "***DEBUG: shown 2***\nWarning: careful now\n");
}

TEST(Helpers, ShellQuote) {
    EXPECT_EQ(shellQuote("plain"), "'plain'");
    EXPECT_EQ(shellQuote(""), "''");
    // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped quote
    // and opens again: it's becomes 'it', \' and 's' joined.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
}

} // namespace
