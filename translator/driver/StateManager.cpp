/*
 * Turns the command line and the init and control files into the settings the later phases ask
 * for. init works in a fixed order: it loads the files, sets up the module table, then derives the
 * prefixes, name sets, include directories and -D line from the loaded data. Control values, the
 * reporting level and the macros file are read from initManager when asked for. Walking a section
 * is state inside initManager (selectSection, then more and next), so two walks cannot be
 * interleaved. The static readers and the routine symbols go through ofRun and so answer for the
 * running run.
 */
#include "translator/driver/StateManager.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/driver/Driver.h"
#include "translator/driver/InitFileCheck.h"
#include "translator/driver/ModuleManager.h"

// The platform name written into every macros file; fixed by the build.
#ifndef TAVO_PLATFORM
#if defined(_AIX)
#define TAVO_PLATFORM "AIX"
#elif defined(__sun)
#define TAVO_PLATFORM "SOLARIS"
#elif defined(__linux__)
#define TAVO_PLATFORM "LINUX"
#else
#define TAVO_PLATFORM "UNIX"
#endif
#endif

// Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds an
// escaped quote and opens the word again: it's becomes 'it'\''s'. A null text is treated as the
// empty one.
OXRString shellQuote(const char* text) {
    std::string out = "'";
    for (const char* p = text ? text : ""; *p; p++) {
        if (*p == '\'')
            out += "'\\''";
        else
            out += *p;
    }
    out += "'";
    return OXRString(out.c_str());
}

// The order is -1 until init stores the real one. The lists are told to own their elements because
// each name is added as a new OXRString that no code here deletes.
StateManager::StateManager()
    : optionFlags(0), order(-1), activeVarNames(101), inactiveVarNames(101), activeFuncNames(101),
      inactiveFuncNames(101), noPrefixFuncNames(101), intrinsicNames(101),
      uninlinedIncludeNames(LIST_OWNS_ELEMENTS), inactiveTypeNames(LIST_OWNS_ELEMENTS),
      standardIncludeNames(LIST_OWNS_ELEMENTS), includeDirs(LIST_OWNS_ELEMENTS) {}

StateManager& StateManager::ofRun() { return runview::options(); }

void StateManager::init(int flags, OXRList& moduleNames, OXRString modelName, OXRList& defines, OXRList& dirs,
                        int derivOrder) {
    // Stored first: the module table below is given the order, and the choice of the preprocessor
    // command tests the option bits.
    order = derivOrder;
    optionFlags = flags;
    model = modelName;

    TAVO& run = TAVO::ofRun();
    // The upper-case name is chosen whenever that variable exists, even with an empty value, since
    // getenv gives null just for an absent one.
    initManager.setHomeVariable(getenv("TAVO") ? "TAVO" : "tavo");
    initManager.init(run.controlFileName, run.initFileName, run.home);
    // Before the module table: a misspelt [MODULES] is named ahead of the
    // message about the module that -d cannot find.
    InitFileCheck::checkLayout(initManager);

    run.modules.init(initManager, run.home, moduleNames, order);

    prefix = getStringControlValue(CONTROL_VALUE_PREFIX);
    varPrefix = getStringControlValue(CONTROL_VALUE_VAR_PREFIX);
    classPrefix = getStringControlValue(CONTROL_VALUE_CLASS_PREFIX);
    typePrefix = getStringControlValue(CONTROL_VALUE_TYPE_PREFIX);
    checkPrefixes();

    buildNameSets();
    buildIncludeDirs(dirs);
    buildMacroDefinesLine(defines);
}

void StateManager::checkPrefixes() {
    // Each prefix starts the C names the output declares: empty, or a start
    // of an identifier.
    const struct {
        const char* key;
        const OXRString& value;
    } prefixes[] = {{"prefix", prefix},
                    {"var_prefix", varPrefix},
                    {"class_prefix", classPrefix},
                    {"type_prefix", typePrefix}};
    // An empty prefix passes, as its first character is the terminating zero and the loop below
    // does not run. "ad_" passes, "2d_" fails on the digit and "a-b" on the '-'. The first bad
    // prefix ends the run.
    for (const auto& p : prefixes) {
        const char* text = p.value;
        // The cast keeps isdigit and isalnum defined for bytes above 127 where char is signed.
        bool ok = !isdigit(static_cast<unsigned char>(text[0]));
        // The limit of 128 refuses accented letters that isalnum may accept in some locales.
        for (const char* c = text; *c && ok; c++)
            ok = (isalnum(static_cast<unsigned char>(*c)) && static_cast<unsigned char>(*c) < 128) ||
                *c == '_';
        if (!ok)
            fatal(
                "The %s \"%s\" (section GENERAL) cannot start a C identifier: use letters, digits and '_', "
                "not a digit first.",
                p.key, text);
    }
}

// The key of the name searches, one per thread for all of them: a text no
// longer than the one before takes its place without a new buffer.
static OXRString& searchKey(const char* name) {
    // The next call on the same thread overwrites this string, so the result serves one search and
    // must not be kept or added to a set.
    thread_local OXRString key;
    key = name;
    return key;
}

static int inTable(HashTable& table, const char* name) { return table.find(&searchKey(name), 0) != nullptr; }

static int inList(OXRList& list, const char* name) { return list.find(&searchKey(name), 0) != nullptr; }

// The order of the walks matters: the active sets are filled before the inactive ones, which leave
// out a name already active. A name listed as both is therefore active, whichever section comes
// first in the file.
void StateManager::buildNameSets() {
    // init may run again on one run (tests); the sets start empty.
    activeVarNames.flush();
    inactiveVarNames.flush();
    activeFuncNames.flush();
    inactiveFuncNames.flush();
    noPrefixFuncNames.flush();
    intrinsicNames.flush();
    uninlinedIncludeNames.flush();
    inactiveTypeNames.flush();
    standardIncludeNames.flush();

    InitManager& im = initManager;
    // Hands the key of each entry in a section to take. take must not select a section itself, as
    // that would move the position this loop reads from.
    auto walk = [&im](const char* section, auto&& take) {
        im.selectSection(section);
        while (im.more()) {
            StringPair* entry = im.next();
            take(static_cast<const char*>(*entry));
        }
    };

    // An intrinsic function goes into three sets, here and in the two walks of this section below:
    // it is intrinsic, active and free of the prefix. Each set gets a string of its own.
    walk("INTRINSIC_FUNCTIONS", [this](const char* k) { intrinsicNames.add(new OXRString(k)); });

    walk("ACTIVE_FUNCTIONS", [this](const char* k) { activeFuncNames.add(new OXRString(k)); });
    walk("INTRINSIC_FUNCTIONS", [this](const char* k) { activeFuncNames.add(new OXRString(k)); });

    // The active set must already hold the intrinsics here: a function listed under both
    // INTRINSIC_FUNCTIONS and INACTIVE_FUNCTIONS stays active and never enters the inactive set.
    walk("INACTIVE_FUNCTIONS", [this](const char* k) {
        if (!inTable(activeFuncNames, k)) inactiveFuncNames.add(new OXRString(k));
    });

    walk("NO_PREFIX_FUNCTIONS", [this](const char* k) { noPrefixFuncNames.add(new OXRString(k)); });
    walk("INTRINSIC_FUNCTIONS", [this](const char* k) { noPrefixFuncNames.add(new OXRString(k)); });
    // Inactive functions keep their own names too. One that is also active is skipped and goes
    // without the prefix just when another of these sections lists it.
    walk("INACTIVE_FUNCTIONS", [this](const char* k) {
        if (!inTable(activeFuncNames, k)) noPrefixFuncNames.add(new OXRString(k));
    });

    walk("ACTIVE_VARIABLES", [this](const char* k) { activeVarNames.add(new OXRString(k)); });
    walk("INACTIVE_VARIABLES", [this](const char* k) {
        if (!inTable(activeVarNames, k)) inactiveVarNames.add(new OXRString(k));
    });

    walk("UNINLINE_INCLUDES", [this](const char* k) { uninlinedIncludeNames.add(new OXRString(k)); });

    // These are the two typedefs that createUnexpandedMacrosFile writes, so they count as inactive
    // without an entry in the init file.
    inactiveTypeNames.add(new OXRString("InactiveDouble"));
    inactiveTypeNames.add(new OXRString("InactiveFloat"));
    walk("INACTIVE_TYPES", [this](const char* k) { inactiveTypeNames.add(new OXRString(k)); });

    walk("STANDARD_INCLUDES", [this](const char* k) {
        // Both lists own their elements, so each needs its own copy; a shared string would have
        // two owners.
        standardIncludeNames.add(new OXRString(k));
        uninlinedIncludeNames.add(new OXRString(k));
    });
}

namespace {

// Whether dir is one of the compiler's own header directories (/usr/include
// and the directories under it, /usr/local/include, the compiler's
// /usr/lib/gcc/.../include).
bool isSystemHeaderDir(const std::string& dir) {
    // Resolves symbolic links and "..", so a link to /usr/include is recognised as well. A
    // directory that does not exist gives null and is not taken for a system one. The buffer comes
    // from malloc and is freed here.
    char* real = realpath(dir.c_str(), nullptr);
    if (!real) return false;
    std::string p = real;
    free(real);
    // The slash added to top keeps neighbours apart: /usr/include/sys is under /usr/include,
    // /usr/include2 is not.
    auto under = [&p](const std::string& top) {
        return p == top || p.compare(0, top.size() + 1, top + "/") == 0;
    };
    // 13 and 8 are the lengths of "/usr/lib/gcc/" and "/include". /usr/local/include is matched
    // just by itself, so a library's directory below it may be given.
    return under("/usr/include") || p == "/usr/local/include" ||
        (p.compare(0, 13, "/usr/lib/gcc/") == 0 && p.size() >= 8 &&
         p.compare(p.size() - 8, 8, "/include") == 0);
}

} // namespace

// The command line's directories come first in the list, those of the init file after them. The
// strings are copied because the list owns what it holds.
void StateManager::buildIncludeDirs(OXRList& dirs) {
    includeDirs.flush();
    OXRListIterator it(dirs);
    while (it) includeDirs.add(new OXRString(*static_cast<OXRString*>(it++)));
    // Colons and commas both separate directories, everywhere in the value.
    std::string value = static_cast<const char*>(initManager.getString("GENERAL", "include_dirs"));
    size_t start = 0;
    // Empty pieces are dropped. For "inc:,lib" the pieces are 0 to 3 ("inc"), 4 to 4 (nothing) and
    // 5 to 8 ("lib"); start then becomes 9, past the size of 8, and the loop ends.
    while (start <= value.size()) {
        size_t end = value.find_first_of(":,", start);
        if (end == std::string::npos) end = value.size();
        if (end > start) includeDirs.add(new OXRString(value.substr(start, end - start).c_str()));
        start = end + 1;
    }
    // A header found in a directory the user gave is the program's and is
    // translated: the C library's headers cannot be.
    OXRListIterator all(includeDirs);
    while (all) {
        const char* dir = *static_cast<OXRString*>(all++);
        if (isSystemHeaderDir(dir))
            fatal(
                "The include directory %s (-I or include_dirs) is a system directory of the compiler: "
                "its headers would be taken as the program's and translated. Leave it out; the "
                "preprocessor searches it anyway.",
                dir);
    }
}

void StateManager::buildMacroDefinesLine(OXRList& defines) {
    std::string line;
    // One shell word per definition, so quotes, '$', '`' and '\' reach the
    // preprocessor as written.
    // A macro that names a header ("cfg.h" or <cfg.h>) is also written
    // into the macros file ahead of the source, where the preprocessing
    // script sees it and follows an #include of it as of the header itself.
    headerMacroDefines.clear();
    // CFG="cfg.h" gives the argument -D'CFG="cfg.h"' and also the line #define CFG "cfg.h"; N=3
    // gives just the argument.
    auto piece = [&line, this](const char* definition) {
        line += "-D";
        line += static_cast<const char*>(shellQuote(definition));
        line += " ";
        std::string d = definition;
        size_t eq = d.find('=');
        // The -D argument is already in the line by now, so a return from here on merely leaves
        // out the #define. The name check below also stops macros with parameters, such as
        // F(x)=<a.h>, at the parenthesis.
        if (eq == std::string::npos || eq == 0 || isdigit(static_cast<unsigned char>(d[0]))) return;
        for (size_t i = 0; i < eq; i++)
            if (!isalnum(static_cast<unsigned char>(d[i])) && d[i] != '_') return;
        std::string value = d.substr(eq + 1);
        // The first quote after the opening one must be the last character, so "a" "b" is not
        // taken for a header name, and neither is the empty "".
        bool quoted = value.size() > 2 && value.front() == '"' && value.back() == '"' &&
            value.find('"', 1) == value.size() - 1;
        bool angled = value.size() > 2 && value.front() == '<' && value.back() == '>' &&
            value.find('>') == value.size() - 1;
        // A newline in the value would end the #define line early and leave the rest as a line of
        // its own.
        if ((quoted || angled) && value.find_first_of("\n\\") == std::string::npos)
            headerMacroDefines += "#define " + d.substr(0, eq) + " " + value + "\n";
    };
    OXRListIterator it(defines);
    while (it) piece(*static_cast<OXRString*>(it++));
    initManager.selectSection("DEFINES");
    while (initManager.more()) {
        StringPair* entry = initManager.next();
        // The '=' is added even when the value is empty: NAME= defines the macro as nothing, while
        // a bare -DNAME would define it as 1.
        std::string d = static_cast<const char*>(*entry);
        d += "=";
        d += static_cast<const char*>(entry->getValue());
        piece(d.c_str());
    }
    macroDefinesLine = line.c_str();
}

OXRString StateManager::getStringControlValue(int which) {
    struct Entry {
        const char* section;
        const char* key;
    };
    // Indexed by the ControlValue number, so the entries must stay in the order of the enumerators
    // 0 to 4: 2 gives var_prefix. These values have no default and may come back empty.
    static const Entry general[] = {
        {"GENERAL", "oxr_version"},  {"GENERAL", "prefix"},      {"GENERAL", "var_prefix"},
        {"GENERAL", "class_prefix"}, {"GENERAL", "type_prefix"},
    };
    OXRString value;
    if (which >= CONTROL_VALUE_OXR_VERSION && which <= CONTROL_VALUE_TYPE_PREFIX) {
        initManager.getString(general[which].section, general[which].key, value);
        return value;
    }
    switch (which) {
        case CONTROL_VALUE_CPP:
            // The key is CPP for C++ and cpp for C, each with its own default command.
            if (isOption(OPT_CPLUSPLUS)) {
                initManager.getString("SYSTEM", "CPP", value);
                if (value.length() == 0) {
                    // The flag limits the message to the first call that finds no entry; later
                    // calls still get the default, silently.
                    if (!cppDefaultReported) msg("Missing CPP entry -- using \"c++ -E\" as default!");
                    cppDefaultReported = true;
                    value = "c++ -E";
                }
            } else {
                initManager.getString("SYSTEM", "cpp", value);
                if (value.length() == 0) {
                    if (!cppDefaultReported) msg("Missing cpp entry -- using \"cc -E\" as default!");
                    cppDefaultReported = true;
                    value = "cc -E";
                }
            }
            return value;
        case CONTROL_VALUE_FILENAME_TRANS:
            initManager.getString("GENERAL", "filename_trans", value);
            if (value.length() == 0) value = "%b.ad.%s";
            return value;
        case CONTROL_VALUE_GUARD:
            initManager.getString("GENERAL", "guard", value);
            if (value.length() == 0) value = "_%B_%S";
            return value;
        default:
            return value;
    }
}

// Any other text, also an empty or misspelt one, means the coupled model.
int StateManager::getMapModel() const { return model == "assoc" ? MAP_MODEL_ASSOC : MAP_MODEL_COUPLED; }

const OXRString& StateManager::getExceptionReportingLevel() {
    // Once it is not empty the level is kept, and the init data is not asked again.
    if (reportingLevel.length() == 0) {
        if (!initManager.getString("INTRINSIC_CONTROL", "reporting", reportingLevel))
            reportingLevel = "reportonce";
    }
    return reportingLevel;
}

OXRString StateManager::buildUnexpandedMacroNamesLine() {
    std::string line;
    initManager.selectSection("UNEXPANDED_MACROS");
    while (initManager.more()) {
        line += static_cast<const char*>(*initManager.next());
        line += ",";
    }
    return OXRString(line.c_str());
}

OXRString StateManager::createUnexpandedMacrosFile() {
    const OXRString& name = TAVO::ofRun().getTempFileName(1, nullptr);
    std::string text =
        "typedef double InactiveDouble;\n"
        "typedef float InactiveFloat;\n"
        "#define TAVO_ARCH \"" TAVO_PLATFORM "\"\n";
    // The build may define TAVO_PLATFORM as any text, and the preprocessor cannot compare strings,
    // so the choice is made at run time. Other platform names add no line.
    if (strcmp(TAVO_PLATFORM, "AIX") == 0)
        text += "#undef __MATH__\n";
    else if (strcmp(TAVO_PLATFORM, "SOLARIS") == 0)
        text += "#undef __BUILTIN_VA_ARG_INCR\n";
    else if (strcmp(TAVO_PLATFORM, "LINUX") == 0)
        text += "#define __NO_MATH_INLINES\n";
    text += headerMacroDefines;
    // The values of this section are written as lines of text; their keys go to the script through
    // buildUnexpandedMacroNamesLine. They come last, so they can use or undefine what stands above
    // them.
    initManager.selectSection("UNEXPANDED_MACROS");
    while (initManager.more()) {
        text += static_cast<const char*>(initManager.next()->getValue());
        text += "\n";
    }
    // writeNewFile gives 0 on success and otherwise an error number, which strerror turns into
    // text.
    if (int err = writeNewFile(name, text))
        fatal("Could not write the temporary file %s: %s", static_cast<const char*>(name), strerror(err));
    return name;
}

// Run-time routine symbols.

static DbSymbol* routineSymbol(DbSymbol* StateManager::*member, const char* name, int typeCode) {
    // A reference to the pointer inside the running instance, so the new symbol is stored there
    // and later calls return the same one. The name and type count just on the first call: each
    // getter must pass a member of its own, or it would get another routine's symbol.
    DbSymbol*& slot = StateManager::ofRun().*member;
    if (!slot) slot = new DbSymbol(FUNCTION_SYMB, name, DbTypeAtomic(typeCode), nullptr);
    return slot;
}

DbSymbol* StateManager::getIntrinsicSetupSymbol() {
    return routineSymbol(&StateManager::intrinsicSetupSymbol, "AD_INTRINSIC_SETUP_CODE", T_VOID);
}
DbSymbol* StateManager::getInitializerCallSymbol() {
    return routineSymbol(&StateManager::initializerCallSymbol, "_FLOAT_INITIALIZER_", T_DOUBLE);
}
DbSymbol* StateManager::getFunctionEnterSymbol() {
    return routineSymbol(&StateManager::functionEnterSymbol, "AD_FUNC_ENTER", T_VOID);
}
DbSymbol* StateManager::getFunctionLeaveSymbol() {
    return routineSymbol(&StateManager::functionLeaveSymbol, "AD_FUNC_LEAVE", T_VOID);
}
DbSymbol* StateManager::getParamInitSymbol() {
    // The parameter symbol is kept in varParamSymbol, apart from varInitSymbol, which serves
    // AD_VAR_INIT.
    return routineSymbol(&StateManager::varParamSymbol, "AD_PARAM_INIT", T_VOID);
}
DbSymbol* StateManager::getVarInitSymbol() {
    return routineSymbol(&StateManager::varInitSymbol, "AD_VAR_INIT", T_VOID);
}
DbSymbol* StateManager::getArrayInitSymbol() {
    return routineSymbol(&StateManager::arrayInitSymbol, "AD_ARRAY_INIT", T_VOID);
}
DbSymbol* StateManager::getFreeDerivsSymbol() {
    return routineSymbol(&StateManager::freeDerivsSymbol, "AD_FREE_DERIV_OBJS", T_VOID);
}
DbSymbol* StateManager::getZeroedAllocSymbol() {
    return routineSymbol(&StateManager::zeroedAllocSymbol, "AD_MAP_CALLOC", T_VOID);
}
DbSymbol* StateManager::getVarFinalSymbol() {
    return routineSymbol(&StateManager::varFinalSymbol, "AD_VAR_FINAL", T_VOID);
}
DbSymbol* StateManager::getArrayFinalSymbol() {
    return routineSymbol(&StateManager::arrayFinalSymbol, "AD_ARRAY_FINAL", T_VOID);
}

// Name sets.

int StateManager::isIntrinsicName(const char* name) { return inTable(ofRun().intrinsicNames, name); }
// Adds to the intrinsic set alone: unlike a name from INTRINSIC_FUNCTIONS, one added here does not
// become active or free of the prefix.
void StateManager::addIntrinsicName(OXRString name) { ofRun().intrinsicNames.add(new OXRString(name)); }
int StateManager::isActiveFuncName(const char* name) { return inTable(ofRun().activeFuncNames, name); }
int StateManager::isInactiveFuncName(const char* name) { return inTable(ofRun().inactiveFuncNames, name); }
int StateManager::isInactiveTypeName(const char* name) { return inList(ofRun().inactiveTypeNames, name); }
// DERIV_TYPE is tested here and not stored in the inactive set, so isInactiveTypeName does not
// report it unless the init file lists it.
int StateManager::isNoFollowTypeName(const char* name) {
    return (name && strcmp(name, "DERIV_TYPE") == 0) || isInactiveTypeName(name);
}
