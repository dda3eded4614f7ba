#ifndef TAVO_TRANSLATOR_DRIVER_MODULEMANAGER_H
#define TAVO_TRANSLATOR_DRIVER_MODULEMANAGER_H

// The module table: one entry per MODULES line of the init files, and the
// modules selected with -d, in command-line order, each with the program
// that runs it and the exchange files it reads and writes.
//
//   [MODULES]
//   name = kind[,order],program      kind: deriv, adj or other; order
//                                    defaults to 1; ',', blanks and tabs
//                                    separate the words
//
// init() ends the run (status 1) when no module is selected, a selected name
// is not in the table, a program is found nowhere, a name is selected twice,
// or an "adj" module (which the passes never run) is selected.
//
// Iterate the selection with the list itself:
//   OXRListIterator it(ModuleManager::ofRun());
//   while (it) { ModuleInfo* m = static_cast<ModuleInfo*>(it++); ... }
// or with count()/selected(i).
//
// The module passes over the selection (exchange files, running the
// programs) are augment/ModulePass.

#include "lib/OXRList.h"
#include "lib/OXRString.h"

class InitManager;
class Module;

enum ModuleKind { MODULE_KIND_DERIV = 0, MODULE_KIND_ADJ = 1, MODULE_KIND_OTHER = 2 };

// One entry of the table; the string itself is the module name, so entries
// are found by name.
class ModuleInfo : public OXRString {
public:
    // From a MODULES key and its value; a malformed value ends the run with
    // a message naming the key and the value.
    ModuleInfo(const char* name, const char* spec);
    // An in-process module: not run through the shell, no program.
    ModuleInfo(const char* name, int order, Module* module);
    ~ModuleInfo() override {}

    const char* name() const { return *this; }

    int standalone; // 1: a program run through the shell
    ModuleKind kind;
    int order; // declared order; the -o value when given
    OXRString programPath; // as written; the resolved path once selected
    Module* module; // in-process module; never set from the init file
    OXRString inFile; // exchange file the program reads
    OXRString outFile; // exchange file the program writes
};

// The selected entries, in selection order; the list refers to entries owned
// by `available`.
class ModuleManager : public OXRList {
public:
    ModuleManager();
    ~ModuleManager() override;
    ModuleManager(const ModuleManager&) = delete;
    ModuleManager& operator=(const ModuleManager&) = delete;

    // Fills the table from the MODULES section of `files`, selects the
    // named modules and resolves their programs: as written, then
    // homeDir/bin/program, then homeDir/bin/$TAVO_ARCH/program (the first
    // with execute permission). order is the -o value, -1 when absent: then
    // the last selected entry's order becomes the run's.
    void init(InitManager& files, const char* homeDir, OXRList& selectedNames, int order);
    // Steps of init.
    void collectAllStandalones(InitManager& files);
    void addStandalones(OXRList& selectedNames);
    // Prints every available name as "\t%s\n", then ends the run.
    [[noreturn]] void printListAndExit();

    // In-process modules. addModule appends an entry (standalone 0) of that
    // order and module object to the table, so that it can be selected
    // like the others; isIntegrated tells whether the selected entry of
    // that name is one; addAllIntegrated does nothing. No pass runs an
    // in-process module.
    void addModule(const char* name, int order, Module* module);
    bool isIntegrated(OXRString& name) const;
    void addAllIntegrated() {}

    // The derivative order of the run.
    int getOrder() const { return order; }
    int count() const { return getCount(); }
    ModuleInfo* selected(int i) const;
    const OXRList& getAvailable() const { return available; }

    // ".tavo.<process number>.oxr" followed by n.
    static void buildFilename(int n, OXRString& name);

    // Fields in this order.
    OXRString moduleDir; // home + "/bin"
    int order;
    OXRList available; // owning; one entry per MODULES line, file order

    // The table of the running run (TAVO::modules).
    static ModuleManager& ofRun();

private:
    // The executable of a program, or the empty string; `tried` gets the
    // last candidate.
    OXRString findProgram(const char* program, OXRString& tried) const;
};

#endif
