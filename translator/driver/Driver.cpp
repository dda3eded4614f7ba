#include "translator/driver/Driver.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/OptionsParser.h"
#include "translator/driver/SourceLocks.h"
#include "translator/driver/TranslationPhases.h"

// The product version, given by the build.
#ifndef TAVO_VERSION
#define TAVO_VERSION "(unversioned)"
#endif

namespace {

// Date and time of the build from the compiler's __DATE__ ("Mmm dd yyyy")
// and __TIME__ ("hh:mm:ss"), as "mm/dd/yy hh:mm:ss".
struct BuildDateText {
    char text[18];
};

constexpr BuildDateText makeBuildDate() {
    const char* d = __DATE__;
    const char* t = __TIME__;
    const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int i = 0; i < 12; i++)
        if (months[3 * i] == d[0] && months[3 * i + 1] == d[1] && months[3 * i + 2] == d[2]) month = i + 1;
    BuildDateText b{};
    b.text[0] = static_cast<char>('0' + month / 10);
    b.text[1] = static_cast<char>('0' + month % 10);
    b.text[2] = '/';
    b.text[3] = d[4] == ' ' ? '0' : d[4];
    b.text[4] = d[5];
    b.text[5] = '/';
    b.text[6] = d[9];
    b.text[7] = d[10];
    b.text[8] = ' ';
    for (int i = 0; i < 8; i++) b.text[9 + i] = t[i];
    b.text[17] = 0;
    return b;
}

constexpr BuildDateText kBuildDate = makeBuildDate();

// atoi without its undefined overflow: out-of-range values are held at the
// limits.
int toInt(const char* text) {
    long v = strtol(text ? text : "", nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A name with a newline cannot stand in the preprocessor's line markers
// (# 1 "name"): refused before anything runs, naming where it was given.
void refuseNewline(const char* name, const char* what) {
    if (!strchr(name, '\n')) return;
    std::string shown;
    for (const char* p = name; *p; p++) shown += *p == '\n' ? std::string("\\n") : std::string(1, *p);
    fatal("The %s \"%s\" holds a newline, which the preprocessor cannot name in its line markers: rename it.",
          what, shown.c_str());
}

const char* envValue(const char* upper, const char* lower) {
    const char* v = getenv(upper);
    return v ? v : getenv(lower);
}

} // namespace

const char* const buildDate = kBuildDate.text;

TAVO::TAVO()
    : verbosity(1), runLevel(RUN_FULL), debugLevel(0), groupMode(0), sourceNames(LIST_OWNS_ELEMENTS),
      initFileName("tavo.init"), moduleNames(LIST_OWNS_ELEMENTS), defineList(LIST_OWNS_ELEMENTS),
      includeDirList(LIST_OWNS_ELEMENTS), order(-1), optionFlags(0), tempCount(0),
      tempNames(LIST_OWNS_ELEMENTS) {
    // A missing variable is reported by checkEnvironment, first thing in
    // main: a test program that links the driver must still start.
    home = envValue("TAVO", "tavo");
    arch = envValue("TAVO_ARCH", "tavo_arch");
    std::string perl =
        std::string(static_cast<const char*>(home)) + "/bin/" + static_cast<const char*>(arch) + "/perl";
    perlCommand = access(perl.c_str(), X_OK) == 0 ? perl.c_str() : "perl";
    // The scripts read and write bytes and never ask for the locale: a perl
    // that set up the user's would read a dozen locale files at each start,
    // twice a source. A value of the user's own stays.
    setenv("PERL_SKIP_LOCALE_INIT", "1", 0);
}

TAVO::~TAVO() {
    // Only files are touched here: this runs at every exit, also from
    // fatal() in the middle of a phase.
    tempFiles.removeAll();
}

TAVO& TAVO::ofRun() {
    if (TAVO* run = current()) return *run;
    static TAVO process;
    return process;
}

void TAVO::checkEnvironment() const {
    if (!envValue("TAVO", "tavo")) fatal("Please set the TAVO environment variable!");
    if (!envValue("TAVO_ARCH", "tavo_arch")) fatal("Please set the TAVO_ARCH environment variable!");
}

int TAVO::processCommandLine(int argc, char** argv) {
    if (argc < 2) return 1;
    OptionsParser parser(argc, argv, "b:d:i:to:psvx:y:zracCD:EGghjI:m:MeOu");
    int letter;
    while ((letter = parser.get()) != -1) {
        const char* arg = parser.getArgument();
        switch (letter) {
            case 'a':
                setOption(OPT_GCC_PREPROCESSOR);
                break;
            case 'b':
                if (std::string(arg) == "0")
                    groupMode = 0;
                else if (std::string(arg) == "1")
                    groupMode = 1;
                else
                    fatal("Invalid value \"%s\" of -b: give 0 or 1.", arg);
                break;
            case 'c':
                setOption(OPT_UNUSED_C);
                break;
            case 'C':
                setOption(OPT_CPLUSPLUS);
                break;
            case 'd':
                moduleNames.add(new OXRString(arg));
                break;
            case 'D':
                defineList.add(new OXRString(arg));
                break;
            case 'e':
                setOption(OPT_PROTOTYPES_ONLY);
                break;
            case 'E':
                setOption(OPT_PREFIX_ENUMERATORS);
                break;
            case 'g':
                setOption(OPT_GLOBAL_GUARDS);
                break;
            case 'G':
                setOption(OPT_GARBAGE_COLLECTION);
                break;
            case 'h':
                setOption(OPT_NO_HEADER);
                break;
            case 'i':
                // Only one control file is read: a second one would be
                // dropped without a word.
                if (controlFileName.length() != 0)
                    fatal("The option -i is given twice (%s, %s): give one control file.",
                          static_cast<const char*>(controlFileName), arg);
                controlFileName = arg;
                break;
            case 'I':
                refuseNewline(arg, "directory given to -I");
                includeDirList.add(new OXRString(arg));
                break;
            case 'j':
                setOption(OPT_PASS_BY_REFERENCE);
                break;
            case 'm':
                if (std::string(arg) != "assoc" && std::string(arg) != "coupled")
                    fatal("Invalid value \"%s\" of -m: give assoc or coupled.", arg);
                model = arg;
                break;
            case 'M':
                setOption(OPT_MPI);
                break;
            case 'o':
                order = toInt(arg);
                break;
            case 'O':
                setOption(OPT_UNUSED_O);
                break;
            case 'p':
                setOption(OPT_POINTER_DERIV);
                break;
            case 'r':
                setOption(OPT_KEEP_RAW);
                break;
            case 's':
                verbosity = 0;
                break;
            case 't':
                setOption(OPT_NO_SPECIAL_FUNCS);
                break;
            case 'u':
                setOption(OPT_NO_INLINE_INCLUDES);
                break;
            case 'v':
                verbosity = 2;
                break;
            case 'x': {
                // The texts 1 to 3 are shifted down by one; any other number
                // is the level itself (01 is level 1), and 10 to 12 reuse an
                // earlier run's intermediate files. A text that names no
                // level would run some phases and leave others out without
                // a word (a run without its module pass writes no derivative
                // statement).
                std::string level = arg;
                bool digits = !level.empty() && level.size() <= 4 &&
                    level.find_first_not_of("0123456789") == std::string::npos;
                int value = digits ? toInt(arg) : -1;
                if (level == "1")
                    runLevel = RUN_NO_SYMBOL_FLAGS;
                else if (level == "2")
                    runLevel = RUN_NO_AUGMENT;
                else if (level == "3")
                    runLevel = RUN_FULL;
                else if (value == RUN_NO_SYMBOL_FLAGS || value == RUN_NO_AUGMENT || value == RUN_FULL ||
                         value == RUN_SKIP_PERL || value == RUN_SKIP_CPP || value == RUN_SKIP_PARSER)
                    runLevel = value;
                else
                    fatal("Invalid value \"%s\" of -x: give 1, 2, 3, 10, 11 or 12.", arg);
                break;
            }
            case 'y':
                debugLevel = toInt(arg);
                break;
            case 'z':
                setOption(OPT_KEEP_INTERMEDIATE);
                break;
            default:
                return 1;
        }
    }
    for (int i = parser.getIndex(); i < argc; i++) {
        refuseNewline(argv[i], "source name");
        OXRString name(argv[i]);
        if (!sourceNames.find(&name, 0)) sourceNames.add(new OXRString(name));
    }
    return 0;
}

void TAVO::buildSourceNames() {
    InitManager& files = stateManager.initManager;
    files.selectSection("SOURCE_FILES");
    while (files.more()) {
        StringPair* entry = files.next();
        OXRString name(static_cast<const char*>(*entry));
        if (!sourceNames.find(&name, 0)) sourceNames.add(new OXRString(name));
    }
    if (sourceNames.getCount() == 0) fatal("Please supply the source file(s) to process!");
}

int TAVO::process(TranslationPhases& phases) {
    stateManager.init(optionFlags, moduleNames, model, defineList, includeDirList, order);
    buildSourceNames();

    outputs.check(*this);
    // A killed run could not remove its files: they go once it is gone.
    TempFiles::removeLeftovers(outputs.directories());
    // The intermediate files are named after the sources: another run over
    // one of them waits until this one has removed its own, and forgotten
    // them, so that the removal at this process's exit cannot take that
    // run's files of the same names.
    struct Held {
        TAVO& run;
        SourceLocks locks;
        explicit Held(TAVO& run) : run(run) {}
        ~Held() {
            run.tempFiles.removeAndForget();
            locks.release();
        }
    } held(*this);
    std::vector<std::string> sources;
    for (Element* e = sourceNames.getHead(); e != nullptr; e = e->getNext())
        if (e->getData() != nullptr)
            sources.push_back(static_cast<const char*>(*static_cast<OXRString*>(e->getData())));
    held.locks.acquire(sources, verbosity != 0);
    phases.load(*this);
    phases.convert();
    phases.canonicalize();
    if (runLevel == RUN_FULL) phases.augment();
    phases.unparse();
    outputs.commit();
    if (verbosity == 2) msgString("\n");
    phases.release();
    return 0;
}

const OXRString& TAVO::getTempFileName(int reg, const char* tag) {
    // The process number keeps two runs at once in one directory apart;
    // taken once, as the exchange files' is, so every name of a run agrees.
    static const std::string run = std::to_string(getpid());
    std::string name = ".tavo.tmp." + run + "." + (tag ? tag : "") + std::to_string(tempCount++);
    if (reg) tempFiles.add(name);
    // The names are kept, so the reference stays valid.
    OXRString* made = new OXRString(name.c_str());
    tempNames.add(made);
    return *made;
}

void usage(const char* programName) {
    fatal(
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
        "\t-x level: 3 runs every phase (the default), 2 leaves out the module pass, 1 the symbol flags "
        "too.\n"
        "\t-z: Keeps the intermediate files.\n",
        programName ? programName : "tavo");
}

void printCopyright() {
    // Under -C the sources are C++.
    const char* language = TAVO::ofRun().optionFlags & (1 << OPT_CPLUSPLUS) ? "C++" : "C";
    msg("tavo " TAVO_VERSION
        ", source-to-source differentiation of %s programs, built %s.\n"
        "The generated code carries a disclaimer at its head; read it before use.\n",
        language, buildDate);
}

OXRString encodeName(const OXRString& name) {
    std::string out;
    for (const char* p = name; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 128 && (isalnum(c) || c == '_'))
            out += static_cast<char>(c);
        else
            out += "_" + std::to_string(c) + "_";
    }
    return OXRString(out.c_str());
}

void warning(Declaration&, const char* format, ...) {
    fputs("Warning: ", stdout);
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    putchar('\n');
}

void debugMsg(const char* format, ...) {
    if (TAVO::ofRun().debugLevel == 0) return;
    fputs("***DEBUG: ", stdout);
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    fputs("***\n", stdout);
}

namespace runview {

StateManager& options() { return TAVO::ofRun().stateManager; }
int runLevel() { return TAVO::ofRun().runLevel; }
int verbosity() { return TAVO::ofRun().verbosity; }
int& groupMode() { return TAVO::ofRun().groupMode; }
const char* home() { return TAVO::ofRun().home; }
const char* perlCommand() { return TAVO::ofRun().perlCommand; }
const char* mainFileName() { return TAVO::ofRun().mainFileName; }
TempFiles& tempFiles() { return TAVO::ofRun().tempFiles; }
OutputFiles& outputs() { return TAVO::ofRun().outputs; }

} // namespace runview
