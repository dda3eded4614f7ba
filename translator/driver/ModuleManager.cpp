#include "translator/driver/ModuleManager.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "lib/Messages.h"
#include "translator/driver/Driver.h"
#include "translator/driver/InitFile.h"

ModuleInfo::ModuleInfo(const char* name, const char* spec)
    : OXRString(name), standalone(1), kind(MODULE_KIND_DERIV), order(1), module(nullptr) {
    std::vector<std::string> words;
    std::string value = spec ? spec : "";
    size_t start = 0;
    while ((start = value.find_first_not_of(", \t", start)) != std::string::npos) {
        size_t end = value.find_first_of(", \t", start);
        if (end == std::string::npos) end = value.size();
        words.push_back(value.substr(start, end - start));
        start = end;
    }
    auto invalid = [&]() {
        fatal("Invalid module entry in the control file \n\t%s=%s", name, value.c_str());
    };
    if (words.empty()) invalid();
    if (words[0] == "deriv")
        kind = MODULE_KIND_DERIV;
    else if (words[0] == "adj")
        kind = MODULE_KIND_ADJ;
    else if (words[0] == "other")
        kind = MODULE_KIND_OTHER;
    else
        invalid();
    size_t program = 1;
    if (words.size() > 1 && words[1][0] >= '0' && words[1][0] <= '9') {
        // The leading digits, held at INT_MAX rather than overflowing.
        long n = 0;
        for (char c : words[1]) {
            if (c < '0' || c > '9') break;
            n = n * 10 + (c - '0');
            if (n > INT_MAX) n = INT_MAX;
        }
        order = static_cast<int>(n);
        program = 2;
    }
    if (words.size() <= program) invalid();
    programPath = words[program].c_str();
}

ModuleInfo::ModuleInfo(const char* name, int order, Module* module)
    : OXRString(name), standalone(0), kind(MODULE_KIND_DERIV), order(order), module(module) {}

ModuleManager::ModuleManager() : OXRList(LIST_OF_REFERENCES), order(-1), available(LIST_OWNS_ELEMENTS) {}

ModuleManager& ModuleManager::ofRun() { return TAVO::ofRun().modules; }

ModuleManager::~ModuleManager() {}

ModuleInfo* ModuleManager::selected(int i) const {
    int k = 0;
    for (Element* e = getHead(); e; e = e->getNext(), k++)
        if (k == i) return static_cast<ModuleInfo*>(e->getData());
    return nullptr;
}

void ModuleManager::addModule(const char* name, int order, Module* module) {
    available.add(new ModuleInfo(name, order, module));
}

bool ModuleManager::isIntegrated(OXRString& name) const {
    for (Element* e = getHead(); e; e = e->getNext()) {
        auto* entry = static_cast<ModuleInfo*>(e->getData());
        if (*entry == name) return entry->standalone == 0;
    }
    return false;
}

void ModuleManager::buildFilename(int n, OXRString& name) {
    // The run's process number keeps the files of two runs at once in one
    // directory apart; taken once, so that every name of a run agrees.
    static const std::string run = std::to_string(getpid());
    name = (".tavo." + run + ".oxr" + std::to_string(n)).c_str();
}

void ModuleManager::init(InitManager& files, const char* homeDir, OXRList& selectedNames, int runOrder) {
    // init may run again in one process (tests); the table starts empty.
    flush();
    available.flush();
    moduleDir = (std::string(homeDir ? homeDir : "") + "/bin").c_str();
    order = runOrder;
    collectAllStandalones(files);
    if (selectedNames.getCount() == 0) {
        msg("Select a derivative module from the following:");
        printListAndExit();
    }
    addStandalones(selectedNames);
}

void ModuleManager::collectAllStandalones(InitManager& files) {
    files.selectSection("MODULES");
    while (files.more()) {
        StringPair* entry = files.next();
        available.add(new ModuleInfo(*entry, entry->getValue()));
    }
}

void ModuleManager::printListAndExit() {
    OXRListIterator it(available);
    while (it) msgString("\t%s\n", static_cast<const char*>(*static_cast<ModuleInfo*>(it++)));
    fatal("\n");
}

OXRString ModuleManager::findProgram(const char* program, OXRString& tried) const {
    std::string asWritten = program;
    tried = program;
    if (access(program, X_OK) == 0) {
        // A bare name runs from the working directory, where it was found,
        // not from wherever the shell's search path leads.
        if (!strchr(program, '/')) asWritten = "./" + asWritten;
        return OXRString(asWritten.c_str());
    }
    // An absolute path names the one file meant: the module directories
    // are no place to look for it, nor to name in the message.
    if (program[0] == '/') return OXRString();
    // The message names a candidate that is there but cannot be run, else
    // the last one looked at.
    bool named = access(program, F_OK) == 0;
    std::string inBin = std::string(static_cast<const char*>(moduleDir)) + "/" + program;
    if (!named) tried = inBin.c_str();
    if (access(inBin.c_str(), X_OK) == 0) return OXRString(inBin.c_str());
    named = named || access(inBin.c_str(), F_OK) == 0;
    std::string inArch = std::string(static_cast<const char*>(moduleDir)) + "/" +
        static_cast<const char*>(TAVO::ofRun().arch) + "/" + program;
    if (!named) tried = inArch.c_str();
    if (access(inArch.c_str(), X_OK) == 0) return OXRString(inArch.c_str());
    return OXRString();
}

void ModuleManager::addStandalones(OXRList& selectedNames) {
    int n = 0;
    OXRString current;
    buildFilename(n++, current);
    int remembered = order;
    OXRListIterator it(selectedNames);
    while (it) {
        OXRString* name = static_cast<OXRString*>(it++);
        ModuleInfo* entry = nullptr;
        for (Element* e = available.getHead(); e && !entry; e = e->getNext())
            if (*static_cast<ModuleInfo*>(e->getData()) == *name)
                entry = static_cast<ModuleInfo*>(e->getData());
        if (!entry) {
            msgString("Specify among the following derivative modules (-d modulename): \n");
            printListAndExit();
        }
        // One entry holds one pair of exchange files: a second selection
        // would make the first position read a file nobody wrote.
        for (Element* e = getHead(); e; e = e->getNext())
            if (e->getData() == entry)
                fatal("The module %s is selected twice with -d!", static_cast<const char*>(*name));
        // The passes never run an adj module, so what follows it would read
        // a file nobody wrote.
        if (entry->kind == MODULE_KIND_ADJ)
            fatal(
                "The module %s is of kind adj, which is never run; select deriv or other "
                "modules only!",
                static_cast<const char*>(*name));
        if (entry->standalone) {
            OXRString tried;
            OXRString found = findProgram(entry->programPath, tried);
            if (found.length() == 0) {
                const char* program = entry->programPath;
                // A relative name is looked for in three places; the last two
                // are the environment's.
                std::string places;
                if (program[0] != '/')
                    places = std::string(" Looked for ") + program + " in the working directory, in " +
                        static_cast<const char*>(moduleDir) + " (the variable " +
                        (getenv("TAVO") ? "TAVO" : "tavo") + " names the home) and in " +
                        static_cast<const char*>(moduleDir) + "/" +
                        static_cast<const char*>(TAVO::ofRun().arch) + " (the variable " +
                        (getenv("TAVO_ARCH") ? "TAVO_ARCH" : "tavo_arch") + ").";
                fatal("Error: %s Module (file name: %s) not found or executable!%s",
                      static_cast<const char*>(*name), static_cast<const char*>(tried), places.c_str());
            }
            entry->programPath = found;
        }
        if (order == -1)
            remembered = entry->order;
        else
            entry->order = order;
        entry->inFile = current;
        buildFilename(n++, current);
        entry->outFile = current;
        add(entry);
    }
    if (order == -1) order = remembered;
}
