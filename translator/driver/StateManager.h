#ifndef TAVO_TRANSLATOR_DRIVER_STATEMANAGER_H
#define TAVO_TRANSLATOR_DRIVER_STATEMANAGER_H

// StateManager takes the command line's options and the init and control
// files and gives every phase the run's options: the option bits of the
// command line, the derivative order and model, the prefixes and other control values of
// the init file, the name sets, the include directories, the macro line for
// the C preprocessor, the macros file of the preprocessing script, and the
// database symbols of the run-time routines.
//
// Each run (TAVO, Driver.h) holds one instance; ofRun() is the running
// one's. The static readers of the name sets and the routine symbols read
// that instance, so most readers need no instance at hand. init() runs once,
// at the start of TAVO::process; afterwards only addIntrinsicName, the
// reporting level and the routine symbols change.

#include <string>

#include "lib/HashTable.h"
#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "translator/driver/InitFile.h"

class DbSymbol;

// Bit numbers of the option word (TAVO::optionFlags, StateManager::isOption).
enum OptionBit {
    OPT_UNUSED_C = 0,
    OPT_CPLUSPLUS = 2,
    OPT_GCC_PREPROCESSOR = 3,
    OPT_NO_INLINE_INCLUDES = 4,
    OPT_KEEP_INTERMEDIATE = 5,
    OPT_UNUSED_O = 6,
    OPT_NO_SPECIAL_FUNCS = 7,
    OPT_MPI = 8,
    OPT_KEEP_RAW = 9,
    OPT_NO_HEADER = 10,
    OPT_PROTOTYPES_ONLY = 11,
    OPT_GARBAGE_COLLECTION = 12,
    OPT_PASS_BY_REFERENCE = 13,
    OPT_GLOBAL_GUARDS = 14,
    OPT_PREFIX_ENUMERATORS = 15,
    OPT_POINTER_DERIV = 16
};

// Values of TAVO::runLevel, compared as numbers.
enum RunLevel {
    RUN_NO_SYMBOL_FLAGS = 0,
    RUN_NO_AUGMENT = 1,
    RUN_FULL = 2,
    RUN_SKIP_PERL = 10,
    RUN_SKIP_CPP = 11,
    RUN_SKIP_PARSER = 12
};

// Argument of getStringControlValue.
enum ControlValue {
    CONTROL_VALUE_OXR_VERSION = 0,
    CONTROL_VALUE_PREFIX = 1,
    CONTROL_VALUE_VAR_PREFIX = 2,
    CONTROL_VALUE_CLASS_PREFIX = 3,
    CONTROL_VALUE_TYPE_PREFIX = 4,
    CONTROL_VALUE_CPP = 5,
    CONTROL_VALUE_FILENAME_TRANS = 6,
    CONTROL_VALUE_GUARD = 7
};

enum MapModel { MAP_MODEL_COUPLED = 0, MAP_MODEL_ASSOC = 1 };

// The text as one shell word: in single quotes, each ' written as '\''.
// The empty text gives '' so that an empty argument keeps its place.
OXRString shellQuote(const char* text);

class StateManager {
public:
    StateManager();
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // The options of the running run.
    static StateManager& ofRun();

    // In this order: stores order, option bits and model; loads the init and
    // control files (names and home from the run); sets up the run's module table
    // (ends the run when no, an unknown or an unusable module is selected);
    // sets the prefixes, the name sets, the include directories and the
    // macro line. The sets are emptied first.
    void init(int optionFlags, OXRList& moduleNames, OXRString model, OXRList& defines, OXRList& includeDirs,
              int order);

    int isOption(int bit) const { return (optionFlags >> bit) & 1; }
    const char* getPrefix() const { return prefix; }
    const char* getVarPrefix() const { return varPrefix; }
    const char* getClassPrefix() const { return classPrefix; }
    const char* getTypePrefix() const { return typePrefix; }

    // Looked up again on every call; absent or empty values get their
    // default (the cpp commands with a message each time). Unknown numbers
    // give the empty string.
    OXRString getStringControlValue(int which);
    // MAP_MODEL_ASSOC when the model is exactly "assoc".
    int getMapModel() const;
    int getDerivOrder() const { return order; }
    // INTRINSIC_CONTROL reporting, fetched while empty; "reportonce" when
    // the key is absent.
    const OXRString& getExceptionReportingLevel();

    // The -D arguments for the preprocessor command: for every definition
    // (the -D values, then DEFINES key=value) the piece -D'text' and a
    // blank, the text quoted for the shell so that it arrives unchanged.
    OXRString& getMacroDefinesLine() { return macroDefinesLine; }
    // Every UNEXPANDED_MACROS key followed by ","; empty when there is none
    // (pass it through shellQuote so the empty list keeps its argument).
    OXRString buildUnexpandedMacroNamesLine();
    // Writes a new macros file ".tavo.tmp.N" in the working directory,
    // registered for removal at exit, and returns its name. The file is
    // created exclusively (an existing name is unlinked first); a failed
    // write ends the run.
    OXRString createUnexpandedMacrosFile();

    // Run-time routine symbols: made on first use in the current database
    // file (function symbols typed with its atomic types), then shared.
    static DbSymbol* getIntrinsicSetupSymbol();
    static DbSymbol* getInitializerCallSymbol();
    static DbSymbol* getFunctionEnterSymbol();
    static DbSymbol* getFunctionLeaveSymbol();
    static DbSymbol* getParamInitSymbol();
    static DbSymbol* getVarInitSymbol();
    static DbSymbol* getArrayInitSymbol();
    static DbSymbol* getVarFinalSymbol();
    static DbSymbol* getArrayFinalSymbol();
    // AD_FREE_DERIV_OBJS(address, size): under -m assoc the storage there
    // starts again with zero derivatives.
    static DbSymbol* getFreeDerivsSymbol();
    // AD_MAP_CALLOC(n, size): calloc, whose storage has zero derivatives.
    static DbSymbol* getZeroedAllocSymbol();

    // Name sets, compared by exact text.
    static int isIntrinsicName(const char* name);
    static void addIntrinsicName(OXRString name);
    static int isActiveFuncName(const char* name);
    static int isInactiveFuncName(const char* name);
    static int isInactiveTypeName(const char* name);
    // "DERIV_TYPE" or an inactive type name.
    static int isNoFollowTypeName(const char* name);
    static HashTable& getActiveFuncNames() { return ofRun().activeFuncNames; }
    static HashTable& getInactiveFuncNames() { return ofRun().inactiveFuncNames; }
    static HashTable& getNoPrefixFuncNames() { return ofRun().noPrefixFuncNames; }
    static HashTable& getActiveVarNames() { return ofRun().activeVarNames; }
    static HashTable& getInactiveVarNames() { return ofRun().inactiveVarNames; }
    static OXRList& getUninlinedIncludeNames() { return ofRun().uninlinedIncludeNames; }
    static OXRList& getInactiveTypeNames() { return ofRun().inactiveTypeNames; }
    static OXRList& getStandardIncludeNames() { return ofRun().standardIncludeNames; }
    static OXRList& getIncludeDirs() { return ofRun().includeDirs; }
    static HashTable& getIntrinsicNames() { return ofRun().intrinsicNames; }

    InitManager& getInitManager() { return initManager; }

    // Fields in this order.
    int optionFlags;
    int order;
    OXRString prefix;
    OXRString varPrefix;
    OXRString classPrefix;
    OXRString typePrefix;
    OXRString model;
    OXRString macroDefinesLine;
    // "#define NAME VALUE" lines of the -D and DEFINES macros whose value
    // names a header.
    std::string headerMacroDefines;
    OXRString reportingLevel;
    // The init and control files; the module table reads it directly.
    InitManager initManager;

    HashTable activeVarNames;
    HashTable inactiveVarNames;
    HashTable activeFuncNames;
    HashTable inactiveFuncNames;
    HashTable noPrefixFuncNames;
    // Asked of every symbol and call: a bucket, not a walk of the list.
    HashTable intrinsicNames;
    OXRList uninlinedIncludeNames;
    OXRList inactiveTypeNames;
    OXRList standardIncludeNames;
    OXRList includeDirs;

    // Symbols of the run's database: a later run makes its own.
    DbSymbol* intrinsicSetupSymbol = nullptr;
    DbSymbol* initializerCallSymbol = nullptr;
    DbSymbol* functionEnterSymbol = nullptr;
    DbSymbol* functionLeaveSymbol = nullptr;
    DbSymbol* varParamSymbol = nullptr;
    DbSymbol* varInitSymbol = nullptr;
    DbSymbol* arrayInitSymbol = nullptr;
    DbSymbol* varFinalSymbol = nullptr;
    DbSymbol* freeDerivsSymbol = nullptr;
    DbSymbol* zeroedAllocSymbol = nullptr;
    DbSymbol* arrayFinalSymbol = nullptr;

private:
    // Whether the missing preprocessor entry was reported: once per run,
    // though every source asks for the command.
    bool cppDefaultReported = false;
    // Ends the run when a configured prefix is not the start of a C name.
    void checkPrefixes();
    void buildNameSets();
    void buildIncludeDirs(OXRList& dirs);
    void buildMacroDefinesLine(OXRList& defines);
};

#endif
