// The command line of tavo: values taken by processCommandLine, and the
// messages and exit statuses of the built program.

#include <cstring>
#include <string>
#include <vector>

#include "translator/driver/Driver.h"
#include "translator/driver/tests/DriverTestSupport.h"

using namespace drivertest;

namespace {

// Plain copies of what the command line set, so that a test can still look at them after parse()
// has destroyed its TAVO object.
struct Parsed {
    int result;
    int verbosity, runLevel, debugLevel, groupMode, order, optionFlags;
    std::vector<std::string> sources, modules, defines, dirs;
    std::string control, model;
};

// Takes the words after the program's name, as a shell user would type them, and builds the argc
// and argv that main() would receive. Taking them by value gives the call strings of its own that
// argv can point into.
Parsed parse(std::vector<std::string> args) {
    // Must come before the pointers are gathered: inserting moves the strings, and pointers taken
    // earlier would no longer be valid.
    args.insert(args.begin(), "tavo");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // A new object for each call, so that no option of an earlier parse() shows in the next and
    // the defaults can be tested too.
    TAVO t;
    Parsed p;
    // The count leaves out the closing null pointer: parse({"-b1"}) passes 2, with argv[2] null.
    p.result = t.processCommandLine(static_cast<int>(args.size()), argv.data());
    p.verbosity = t.verbosity;
    p.runLevel = t.runLevel;
    p.debugLevel = t.debugLevel;
    p.groupMode = t.groupMode;
    p.order = t.order;
    p.optionFlags = t.optionFlags;
    p.sources = texts(t.sourceNames);
    p.modules = texts(t.moduleNames);
    p.defines = texts(t.defineList);
    p.dirs = texts(t.includeDirList);
    p.control = static_cast<const char*>(t.controlFileName);
    p.model = static_cast<const char*>(t.model);
    return p;
}

using V = std::vector<std::string>;

TEST(CommandLine, ValuesTaken) {
    EXPECT_EQ(parse({}).result, 1); // no argument: usage

    // Grouped letters, and arguments in the same word or the next one.
    Parsed p = parse({"-zr", "-dfwd", "-d", "rev", "-I/a", "-I", "/b", "-DX=1", "-D", "Y", "a.c"});
    // Zero tells main() to go on; 1, as in the case without arguments above, makes it print the
    // usage.
    EXPECT_EQ(p.result, 0);
    // The OPT_ names are bit numbers, not masks, hence the shifts. Comparing the whole word also
    // shows that no other flag was set by the way.
    EXPECT_EQ(p.optionFlags, (1 << OPT_KEEP_INTERMEDIATE) | (1 << OPT_KEEP_RAW));
    EXPECT_EQ(p.modules, (V{"fwd", "rev"}));
    EXPECT_EQ(p.dirs, (V{"/a", "/b"}));
    EXPECT_EQ(p.defines, (V{"X=1", "Y"}));
    EXPECT_EQ(p.sources, (V{"a.c"}));

    // A flag group may end in a letter that takes the next word.
    p = parse({"-sd", "fwd", "b.c"});
    // In "-sd" the s is a flag and the d, last in its word, takes "fwd" from the next one; "b.c"
    // is then left as the source.
    EXPECT_EQ(p.verbosity, 0);
    EXPECT_EQ(p.modules, (V{"fwd"}));

    // Options stop at the first source; duplicates are dropped.
    p = parse({"a.c", "-v", "b.c", "a.c", "-v"});
    // After "a.c" each word is a name, so "-v" is kept as a source. The second "a.c" and the
    // second "-v" are the duplicates: five words leave three names in the order of their first
    // appearance.
    EXPECT_EQ(p.sources, (V{"a.c", "-v", "b.c"}));
    EXPECT_EQ(p.verbosity, 1);
    // "--" ends them too: a source may start with '-'.
    p = parse({"-s", "--", "-v.c"});
    EXPECT_EQ(p.sources, (V{"-v.c"}));
    EXPECT_EQ(p.verbosity, 0);

    // Each value may be attached or stand alone. The later -m replaces the earlier one, so "assoc"
    // wins over "coupled", and "2x" counts as 2, the text after the number being ignored.
    p = parse({"-ic2", "-m", "coupled", "-massoc", "-o", "2x", "-y3", "x.c"});
    EXPECT_EQ(p.control, "c2");
    EXPECT_EQ(p.model, "assoc");
    EXPECT_EQ(p.order, 2);
    EXPECT_EQ(p.debugLevel, 3);
    // Without -o the order stays at -1, which tells "not asked for" from an order that was given.
    EXPECT_EQ(parse({"x.c"}).order, -1);

    // The last -b wins, so -b0 can take back an earlier -b1.
    EXPECT_EQ(parse({"-b1"}).groupMode, 1);
    EXPECT_EQ(parse({"-b1", "-b0"}).groupMode, 0);

    // Every flag letter sets its own bit.
    struct {
        const char* flag;
        int bit;
    } bits[] = {{"-a", OPT_GCC_PREPROCESSOR},   {"-c", OPT_UNUSED_C},
                {"-C", OPT_CPLUSPLUS},          {"-e", OPT_PROTOTYPES_ONLY},
                {"-E", OPT_PREFIX_ENUMERATORS}, {"-g", OPT_GLOBAL_GUARDS},
                {"-G", OPT_GARBAGE_COLLECTION}, {"-h", OPT_NO_HEADER},
                {"-j", OPT_PASS_BY_REFERENCE},  {"-M", OPT_MPI},
                {"-O", OPT_UNUSED_O},           {"-p", OPT_POINTER_DERIV},
                {"-r", OPT_KEEP_RAW},           {"-t", OPT_NO_SPECIAL_FUNCS},
                {"-u", OPT_NO_INLINE_INCLUDES}, {"-z", OPT_KEEP_INTERMEDIATE}};
    // Each flag is parsed alone and compared with the whole word, so the test also fails if a flag
    // is on by default or if two letters share a bit.
    for (auto& b : bits) EXPECT_EQ(parse({b.flag}).optionFlags, 1 << b.bit) << b.flag;
}

// The level is matched by its spelling, not only by its number: "1" gives RUN_NO_SYMBOL_FLAGS but
// "01" gives RUN_NO_AUGMENT, the same as "2". Rewriting these cases without their leading zeros
// would therefore change what they test. No -x at all is the same as level 3.
TEST(CommandLine, RunLevels) {
    struct {
        V args;
        int level;
    } cases[] = {
        {{}, RUN_FULL},
        {{"-x1"}, RUN_NO_SYMBOL_FLAGS},
        {{"-x", "2"}, RUN_NO_AUGMENT},
        {{"-x3"}, RUN_FULL},
        {{"-x01"}, RUN_NO_AUGMENT},
        {{"-x0"}, RUN_NO_SYMBOL_FLAGS},
        {{"-x", "012"}, RUN_SKIP_PARSER},
        {{"-x10"}, RUN_SKIP_PERL},
        {{"-x", "11"}, RUN_SKIP_CPP},
        {{"-x", "12"}, RUN_SKIP_PARSER},
    };
    for (auto& c : cases) {
        // The source goes into a copy, so that c.args stays empty in the default case and the
        // label below can tell it from the others. Without a source that case would be a call with
        // no arguments, which asks for the usage.
        V args = c.args;
        args.push_back("a.c");
        EXPECT_EQ(parse(args).runLevel, c.level) << (c.args.empty() ? "" : c.args[0]);
    }
}

// The built program, in a working directory with a home of its own.
class Program : public WorkDir {
protected:
    // The base class must run first, since path() builds on the directory it makes. The last part
    // of bin/linux has to equal TAVO_ARCH below, because modules are looked up under that name.
    void SetUp() override {
        WorkDir::SetUp();
        home = path("home");
        std::filesystem::create_directories(home + "/bin/linux");
        // This becomes the program's entire environment, so TAVO variables set in the shell that
        // runs the tests cannot change the results.
        env = {{"TAVO", home}, {"TAVO_ARCH", "linux"}, {"PATH", "/usr/bin:/bin"}};
    }
    // Runs in the test's directory, where the program looks for tavo.init and for modules before
    // it turns to the home.
    RunResult tavo(std::vector<std::string> args) {
        args.insert(args.begin(), tavoProgram());
        return run(args, env, dir);
    }
    std::string home;
    std::map<std::string, std::string> env;
};

// A printf format whose one argument is the program's name as it was called. The program's output
// is compared with it character by character, so a change of the help text has to be made here
// too, and a literal percent sign would have to be doubled.
const char* const kUsage =
    "Usage: %s [options] inputs ..\n"
    "\t-b 1: Sends each group of consecutive active statements to the module as one.\n"
    "\t-C: Process C++ source.\n"
    "\t-d module_name: specify the following OXR derivative module.\n"
    "\t-D define: Defines a macro definition (XX=YY or XX).\n"
    "\t-e: Writes prototypes in place of the definitions of functions not declared static.\n"
    "\t-G: Use garbage collection.\n"
    "\t-h: Do not generate the header file.\n"
    "\t-i file: Include the following control file.\n"
    "\t-I dir: Add the following directory to the search path.\n"
    "\t-j: Passes active parameters by reference.\n"
    "\t-m model_name: derivative association model (assoc,coupled).\n"
    "\t-M: Declares AD_Init(int *pargc, char ***pargv) for programs that pass MPI's arguments.\n"
    "\t-o order: Asks the modules for derivatives of this order.\n"
    "\t-p: Calls AD_VAR_INIT and its kin to create and release each derivative object.\n"
    "\t-r: Leaves behind the .raw files.\n"
    "\t-s: Silent mode.\n"
    "\t-t: Do not generate the special functions.\n"
    "\t-u: Do not inline the user include files.\n"
    "\t-v: Verbose mode.\n"
    "\t-x level: 3 runs every phase (the default), 2 leaves out the module pass, 1 the symbol flags too.\n"
    "\t-z: Keeps the intermediate files.\n";

// No tavo.init exists in these runs, so each expected message also shows that the mistake is
// reported before that file is looked for; otherwise the output would be the missing file's
// message.
TEST_F(Program, UsageAndOptionErrors) {
    char usage[2000];
    // The path of the built program is part of the text. If both together outgrew the buffer,
    // snprintf would cut the end off and the first case would fail.
    snprintf(usage, sizeof usage, kUsage, tavoProgram().c_str());
    // Cases such as "-k" need no -s to keep the banner out: main() prints it only after
    // processCommandLine() has returned, and these errors end the run before that.
    struct {
        V args;
        std::string out;
    } cases[] = {
        {{}, std::string(usage) + "\n"},
        {{"-k"}, "Invalid option: 'k'\n"},
        {{"---"}, "Invalid option: '-'\n"},
        // A newline cannot stand in a line marker: refused first, naming
        // where the name was given.
        {{"-s", "-I", "in\nc", "-d", "m", "a.c"},
         "The directory given to -I \"in\\nc\" holds a newline, which the preprocessor cannot name in its "
         "line markers: rename it.\n"},
        {{"-s", "-d", "m", "a\nb.c"},
         "The source name \"a\\nb.c\" holds a newline, which the preprocessor cannot name in its line "
         "markers: rename it.\n"},
        {{"-s", "-q", "a.c"}, "Invalid option: 'q'\n"},
        {{"-sk"}, "Invalid option: 'k'\n"},
        {{"-d"}, "Missing option argument: 'd'\n"},
        {{"-s", "-x"}, "Missing option argument: 'x'\n"},
        // Values outside an option's few are refused, not taken as a default.
        {{"-b", "2", "a.c"}, "Invalid value \"2\" of -b: give 0 or 1.\n"},
        {{"-b", "", "a.c"}, "Invalid value \"\" of -b: give 0 or 1.\n"},
        {{"-b01", "a.c"}, "Invalid value \"01\" of -b: give 0 or 1.\n"},
        {{"-m", "Assoc", "a.c"}, "Invalid value \"Assoc\" of -m: give assoc or coupled.\n"},
        {{"-mx", "a.c"}, "Invalid value \"x\" of -m: give assoc or coupled.\n"},
        // A level no phase list is defined for would leave phases out silently.
        {{"-x", "7", "a.c"}, "Invalid value \"7\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        {{"-xabc", "a.c"}, "Invalid value \"abc\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        {{"-x", "03", "a.c"}, "Invalid value \"03\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        {{"-x99999999999", "a.c"}, "Invalid value \"99999999999\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        {{"-x-4", "a.c"}, "Invalid value \"-4\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        {{"-x", "", "a.c"}, "Invalid value \"\" of -x: give 1, 2, 3, 10, 11 or 12.\n"},
        // Only one control file is read: a second is refused, not dropped.
        {{"-i", "a.init", "-i", "b.init", "a.c"},
         "The option -i is given twice (a.init, b.init): give one control file.\n"},
    };
    for (auto& c : cases) {
        RunResult r = tavo(c.args);
        // The whole output is compared, so an extra line fails as well as a wrong one. Messages
        // are expected on standard output, not on standard error.
        EXPECT_EQ(r.out, c.out) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(Program, Environment) {
    // Each place looked in, and the variable that named the home.
    const std::string noInit =
        "Cannot find the initialization file: tavo.init; it is neither in the working "
        "directory (" +
        dir + "/tavo.init) nor in the tavo home that the variable tavo names (" + home +
        "/tavo.init). Set tavo to the tavo home, the directory with bin/, include/, lib/ and tavo.init.\n";
    // Each case brings its own environment in place of the fixture's. With neither variable set
    // the home is asked for first, and the missing architecture is not mentioned. The two names
    // are looked up separately, so a lower-case home goes with an upper-case architecture, and
    // noInit repeats the spelling that was found.
    struct {
        std::map<std::string, std::string> env;
        V args;
        std::string out;
    } cases[] = {
        // Checked before any argument is looked at.
        {{{"TAVO_ARCH", "linux"}}, {"-k"}, "Please set the TAVO environment variable!\n"},
        {{{"TAVO", home}}, {}, "Please set the TAVO_ARCH environment variable!\n"},
        {{}, {"-s"}, "Please set the TAVO environment variable!\n"},
        // The lower-case names serve as well.
        {{{"tavo", home}, {"tavo_arch", "linux"}}, {"-s"}, noInit},
        {{{"tavo", home}, {"TAVO_ARCH", "linux"}}, {"-s"}, noInit},
    };
    for (auto& c : cases) {
        V args = c.args;
        args.insert(args.begin(), tavoProgram());
        // Calls run() directly because tavo() would pass the fixture's environment, in which both
        // variables are set.
        RunResult r = run(args, c.env, dir);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 1);
    }
}

// Follows a module from its table entry to the file it names. The files made here cover the
// outcomes: amod lies in the working directory, archmod only in the architecture's directory,
// plain is there but cannot be executed, and nothere is nowhere.
TEST_F(Program, ModuleTableMessages) {
    writeFile(path("amod"), "#!/bin/sh\nexit 0\n", true);
    writeFile(home + "/bin/linux/archmod", "#!/bin/sh\nexit 0\n", true);
    writeFile(path("plain"), "not executable\n");
    writeFile(path("tavo.init"),
              "[MODULES]\n"
              "a = deriv,./amod\n"
              "b = \"other 2 archmod\"\n"
              "nx = deriv,plain\n"
              "r = adj,./amod\n"
              "abs = deriv,/nonexistent/fwd\n"
              "none = deriv,nothere\n");
    // Kinds are case-sensitive, so "Deriv" makes the entry invalid. The message shows the entry
    // without the blanks around the equals sign.
    writeFile(path("bad.ctl"), "[MODULES]\nbad = Deriv,./amod\n");
    // Defines no module, yet "-da" works with it below: a file given with -i is read in addition
    // to tavo.init, not instead of it. Its empty source section still leaves the run without a
    // source.
    writeFile(path("sources.ctl"), "[SOURCE_FILES]\n");

    // The names come in the order of the table, and those whose program cannot run are listed too,
    // since a file is looked for only once its module is selected.
    const std::string list = "\ta\n\tb\n\tnx\n\tr\n\tabs\n\tnone\n\n\n";
    // Most cases give no source, because the selection is checked before the source list: the
    // request for source files is the sign that the modules were accepted. The -s keeps the banner
    // out, which would otherwise come before these messages.
    struct {
        V args;
        std::string out;
    } cases[] = {
        {{"-s"}, "Select a derivative module from the following:\n" + list},
        {{"-s", "-x1", "a.c"}, "Select a derivative module from the following:\n" + list},
        {{"-s", "-x12", "-d", "zz", "a.c"},
         "Specify among the following derivative modules (-d modulename): \n" + list},
        {{"-s", "-d", "nx"},
         "Error: nx Module (file name: plain) not found or executable! Looked for plain in the working "
         "directory, in " +
             home + "/bin (the variable TAVO names the home) and in " + home +
             "/bin/linux (the variable TAVO_ARCH).\n"},
        // Named as the file that is there and cannot run, or as written
        // when absolute; else the last place looked at.
        {{"-s", "-d", "abs"}, "Error: abs Module (file name: /nonexistent/fwd) not found or executable!\n"},
        {{"-s", "-d", "none"},
         "Error: none Module (file name: " + home +
             "/bin/linux/nothere) not found or executable! Looked for nothere in the working directory, in " +
             home + "/bin (the variable TAVO names the home) and in " + home +
             "/bin/linux (the variable TAVO_ARCH).\n"},
        {{"-s", "-i", "bad.ctl", "-d", "a"},
         "Invalid module entry in the control file \n\tbad=Deriv,./amod\n"},
        {{"-s", "-d", "a", "-d", "a"}, "The module a is selected twice with -d!\n"},
        {{"-s", "-d", "r"},
         "The module r is of kind adj, which is never run; select deriv or other modules "
         "only!\n"},
        // A valid selection gets as far as the source list.
        {{"-s", "-d", "a", "-d", "b"}, "Please supply the source file(s) to process!\n"},
        {{"-s", "-i", "sources.ctl", "-da"}, "Please supply the source file(s) to process!\n"},
        {{"-s", "-i", "missing.ctl", "-da"},
         "Cannot find the initialization file: missing.ctl; it is neither in the working directory (" + dir +
             "/missing.ctl) nor in the tavo home that the variable TAVO names (" + home + "/missing.ctl).\n"},
    };
    for (auto& c : cases) {
        RunResult r = tavo(c.args);
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.status, 1);
    }
}

TEST_F(Program, BannerUnlessSilent) {
    // With no module in the table the list is empty, so the text after the banner is short and
    // fixed.
    writeFile(path("tavo.init"), "[MODULES]\n");
    RunResult loud = tavo({"-x1"});
    RunResult quiet = tavo({"-s"});
    const std::string tail = "Select a derivative module from the following:\n\n\n";
    EXPECT_EQ(quiet.out, tail);
    // Must stop the test on failure: with a shorter output the subtraction below would wrap
    // around, the sizes being unsigned.
    ASSERT_GT(loud.out.size(), tail.size());
    // What comes before the known ending is the banner. It is cut off by length, so the program
    // may change its wording without breaking this line.
    std::string banner = loud.out.substr(0, loud.out.size() - tail.size());
    EXPECT_NE(banner.find(buildDate), std::string::npos);
    // The banner ends with a blank line.
    EXPECT_EQ(banner.substr(banner.size() - 2), "\n\n");
    EXPECT_EQ(loud.status, 1);
    // It names the language of the sources: C++ under -C.
    EXPECT_NE(banner.find("differentiation of C programs"), std::string::npos) << banner;
    // One option is enough to get past the usage, and the banner is printed before the missing
    // selection ends the run.
    RunResult cxx = tavo({"-C"});
    EXPECT_NE(cxx.out.find("differentiation of C++ programs"), std::string::npos) << cxx.out;
}

// Only the absence of one message is tested, so that the reason for the later stop can change
// freely.
TEST_F(Program, RunsTheTranslatorsPhases) {
    // The program hands the translator's phases to the driver: with a
    // module and a source the run goes on into the pipeline (which stops
    // here, the test home holding no preprocessing script).
    writeFile(path("mod"), "#!/bin/sh\n", true);
    writeFile(path("tavo.init"), "[MODULES]\nm = deriv,./mod\n");
    writeFile(path("a.c"), "double x;\n");
    RunResult r = tavo({"-s", "-d", "m", "a.c"});
    EXPECT_EQ(r.out.find("holds no translation phases"), std::string::npos) << r.out;
    // The status alone would prove little, since a run without phases would fail too; the check
    // above tells the two apart.
    EXPECT_EQ(r.status, 1);
}

// The working directory holds neither the file nor the module, so both must come from the home:
// tavo.init from its top and hmod from its bin directory. Reaching the request for sources shows
// that both were found.
TEST_F(Program, InitFileFromHome) {
    writeFile(home + "/tavo.init", "[MODULES]\nh = deriv,hmod\n");
    writeFile(home + "/bin/hmod", "#!/bin/sh\n", true);
    RunResult r = tavo({"-s", "-dh"});
    EXPECT_EQ(r.out, "Please supply the source file(s) to process!\n");
    EXPECT_EQ(r.status, 1);
}

} // namespace
