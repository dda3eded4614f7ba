#include "translator/frontend/PdbAdaptor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "lib/OXRList.h"
#include "pdb/classes/DbClassesState.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/unparse/unparse.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/Driver.h"
#include "translator/driver/InitFileCheck.h"
#include "translator/driver/StateManager.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/Program.h"
#include "translator/ast/TranslationUnit.h"
#include "translator/driver/ShellCommand.h"
#include "translator/frontend/Pdb2TranslationUnit.h"
#include "translator/frontend/SymbolFlags.h"

namespace {

// The list "." "," then each entry followed by ",", as the script reads it.
std::string commaList(OXRList& entries) {
    std::string text = ".,";
    for (Element* e = entries.getHead(); e != nullptr; e = e->getNext()) {
        if (e->getData() == nullptr) continue;
        text += static_cast<const char*>(*static_cast<OXRString*>(e->getData()));
        text += ",";
    }
    return text;
}

// The project list reader takes a line as a name with its blanks removed;
// such a name is listed under a link without them.
bool projectListCanHold(const std::string& name) { return name.find_first_of(" \n\r") == std::string::npos; }

// What a command line carries that can make it long: a label and its bytes.
using CommandParts = std::vector<std::pair<std::string, size_t>>;

// Ends the run when a step failed: with the text for a program that could
// not be run or did not end by itself, else naming the step that refused
// the source (its own message came before). A command too long for the
// system names the parts of it that made it long, the largest first.
void checkStep(const std::string& command, const char* notRun, const char* step, const std::string& source,
               CommandParts parts) {
    int status = runShellCommand(command);
    if (status == 0) return;
    std::string what = step;
    what[0] = static_cast<char>(tolower(static_cast<unsigned char>(what[0])));
    if (status == SHELL_TOO_LONG) {
        std::stable_sort(parts.begin(), parts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string carried;
        for (const auto& p : parts) {
            if (p.second == 0) continue;
            carried += (carried.empty() ? "" : ", ") + p.first + " (" + std::to_string(p.second) + " bytes)";
        }
        if (carried.empty()) carried = "the names of the source and its files";
        fatal(
            "The command line of %s for %s is too long (%zu bytes; the system takes %zu): it carries %s; "
            "make "
            "those shorter or fewer.",
            what.c_str(), source.c_str(), command.size(), SHELL_MAX_COMMAND - 1, carried.c_str());
    }
    if (status == SHELL_NOT_RUN) fatal("%s", notRun);
    fatal("%s refused %s.", step, source.c_str());
}

// A preprocessor always writes at least a line marker; an empty result is
// a command that did something else with status 0 (a compiler given as
// the CPP entry compiles and links), and translating it would give an
// empty program without a word.
void checkPreprocessed(const std::string& source, const char* command) {
    struct stat st;
    std::string out = source + "_2.c";
    if (stat(out.c_str(), &st) == 0 && st.st_size > 0) return;
    fatal(
        "The C preprocessor wrote nothing for %s: check the preprocessor command of the init file (\"%s\"); "
        "a value "
        "with blanks is written in double quotes.",
        source.c_str(), command);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a == b) return true;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
        sa.st_ino == sb.st_ino;
}

// The files named by the line markers of the preprocessed text (# 1 "f.h"),
// each once, in order; the preprocessor's own (<built-in>) left out.
// The text is read whole and only the lines that start with '#' are
// looked at: the headers' text is most of a unit's, and a stream line by
// line cost more than the rest of this check.
std::vector<std::string> filesRead(const std::string& preprocessed) {
    std::vector<std::string> names;
    std::string text = readWholeFile(preprocessed);
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char* newline = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(end - at)));
        std::string_view line(at, static_cast<size_t>((newline != nullptr ? newline : end) - at));
        at = newline != nullptr ? newline + 1 : end;
        if (line.size() < 4 || line[0] != '#') continue;
        size_t p = line.find_first_not_of(' ', 1);
        if (p == std::string_view::npos || !isdigit(static_cast<unsigned char>(line[p]))) continue;
        size_t open = line.find('"', p);
        size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close == std::string_view::npos || close == open + 1 || line[open + 1] == '<') continue;
        std::string name(line.substr(open + 1, close - open - 1));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The variable of the environment that holds `upper`'s value: the lower-case
// name serves when the upper-case one is not set.
std::string variableOf(const char* upper, const char* lower) { return getenv(upper) ? upper : lower; }

// Whether the command's first word is a C or C++ compiler driver (cc, gcc,
// clang++, x86_64-linux-gnu-gcc-12, ...): without -E it compiles and links.
bool isCompiler(const std::string& word) {
    std::string base = word.substr(word.rfind('/') == std::string::npos ? 0 : word.rfind('/') + 1);
    // A version after the last '-' (gcc-12, clang-17) and a target before
    // it name the same program.
    size_t dash = base.rfind('-');
    if (dash != std::string::npos && dash + 1 < base.size() &&
        base.find_first_not_of("0123456789.", dash + 1) == std::string::npos)
        base.erase(dash);
    dash = base.rfind('-');
    if (dash != std::string::npos) base.erase(0, dash + 1);
    static const char* const compilers[] = {"cc", "gcc", "clang", "c++",  "g++", "clang++",
                                            "CC", "icc", "icx",   "icpx", "tcc"};
    for (const char* c : compilers)
        if (base == c) return true;
    return false;
}

// The init file's place of the preprocessor entry, " (FILE, line N)", or
// nothing for a run without one.
std::string cppEntryPlace(StateManager& sm) {
    const char* key = sm.isOption(OPT_CPLUSPLUS) ? "CPP" : "cpp";
    const InitPlace* place = sm.getInitManager().placeOf("SYSTEM", key);
    return place ? " (" + place->file + ", line " + std::to_string(place->line) + ")" : "";
}

// The preprocessor step's own text for a command that could not be run,
// with the command and the init file's line that gave it.
std::string cppNotRun(StateManager& sm) {
    const char* key = sm.isOption(OPT_CPLUSPLUS) ? "CPP" : "cpp";
    std::string value = static_cast<const char*>(sm.getStringControlValue(CONTROL_VALUE_CPP));
    return std::string("Interrupted or cannot execute cpp or gcc. The command was ") + key + " = " + value +
        " of the section SYSTEM" + cppEntryPlace(sm) + ".";
}

// Ends the run, before any step has run, when a program of the pipeline
// is not where the environment says or the preprocessor command is a
// compiler without -E (which would compile and link, and leave an a.out).
void checkPrograms(TAVO& driver) {
    // The database numbers a run's files from 1 below its limit: a run past
    // it would do all the work and fail at the end.
    int count = 0;
    for (Element* e = driver.sourceNames.getHead(); e != nullptr; e = e->getNext()) {
        if (e->getData() == nullptr || ++count < DB_MAX_FILES) continue;
        fatal(
            "Warning : Too many files: a run takes at most %d source files, and %s is the %dth; translate "
            "them in several runs, file by file with -t.",
            DB_MAX_FILES - 1, static_cast<const char*>(*static_cast<OXRString*>(e->getData())), count);
    }
    std::string home = static_cast<const char*>(driver.home);
    std::string arch = static_cast<const char*>(driver.arch);
    if (driver.runLevel < RUN_SKIP_PERL) {
        std::string script = home + "/bin/preprocess.pl";
        if (access(script.c_str(), R_OK) != 0)
            fatal(
                "Cannot find the preprocessing script %s: the variable %s names the tavo home (%s); set it "
                "to "
                "the directory with bin/, include/ and lib/.",
                script.c_str(), variableOf("TAVO", "tavo").c_str(), home.c_str());
    }
    if (driver.runLevel < RUN_SKIP_PARSER) {
        const char* name = driver.stateManager.isOption(OPT_CPLUSPLUS) ? "cxx2pdb" : "c2pdb";
        std::string program = home + "/bin/" + arch + "/" + name;
        if (access(program.c_str(), X_OK) != 0) {
            // The directories that hold the program, as the value to give.
            std::string found;
            std::string bin = home + "/bin";
            if (DIR* d = opendir(bin.c_str())) {
                while (struct dirent* e = readdir(d)) {
                    std::string entry = e->d_name;
                    if (entry[0] == '.' || access((bin + "/" + entry + "/" + name).c_str(), X_OK) != 0)
                        continue;
                    found += (found.empty() ? "" : ", ") + entry;
                }
                closedir(d);
            }
            std::string variable = variableOf("TAVO_ARCH", "tavo_arch");
            fatal(
                "Cannot run the front end %s: there is no program %s. The variable %s names its directory "
                "under %s (%s); %s.",
                name, program.c_str(), variable.c_str(), bin.c_str(), arch.c_str(),
                found.empty() ? ("no directory there holds " + std::string(name) + ": set " +
                                 variableOf("TAVO", "tavo") + " to the tavo home")
                                    .c_str()
                              : ("set it to one that holds " + std::string(name) + ": " + found).c_str());
        }
    }
    if (driver.runLevel < RUN_SKIP_CPP) {
        StateManager& sm = driver.stateManager;
        const char* key = sm.isOption(OPT_CPLUSPLUS) ? "CPP" : "cpp";
        std::string value = static_cast<const char*>(sm.getInitManager().getString("SYSTEM", key));
        std::vector<std::string> words;
        for (size_t at = value.find_first_not_of(" \t"); at != std::string::npos;
             at = value.find_first_not_of(" \t", at)) {
            size_t end = value.find_first_of(" \t", at);
            words.push_back(value.substr(at, end == std::string::npos ? end : end - at));
            at = end;
        }
        if (!words.empty() && isCompiler(words[0]) &&
            std::find(words.begin(), words.end(), "-E") == words.end()) {
            std::string where = cppEntryPlace(sm);
            fatal(
                "The preprocessor command %s = %s of the section SYSTEM%s is a compiler without -E: it would "
                "compile and link the source, not preprocess it. Write %s = \"%s -E\": a value with blanks "
                "needs double quotes.",
                key, value.c_str(), where.c_str(), key, value.c_str());
        }
    }
}

} // namespace

PdbAdaptor::PdbAdaptor(TAVO& driver)
    : stateManager(&driver.stateManager), project(nullptr), currentFile(nullptr) {
    C2Pdb(driver);
}

PdbAdaptor::~PdbAdaptor() {
    // The database itself stays loaded: the tree refers into it to the end
    // of the run.
    delete project;
}

std::string PdbAdaptor::replaceExtension(const std::string& name, const char* ext) {
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "." + ext;
    return name.substr(0, dot + 1) + ext;
}

std::string PdbAdaptor::scriptCommand(TAVO& driver, const std::string& source, const std::string& macroNames,
                                      const std::string& macrosFile) {
    StateManager& sm = driver.stateManager;
    std::string cmd = static_cast<const char*>(driver.perlCommand);
    cmd += " " + shellWord(std::string(driver.home) + "/bin/preprocess.pl");
    cmd += " " + fileWord(source);
    cmd += " " + fileWord(source + "_1.c");
    cmd += " " + std::to_string(driver.optionFlags & (1 << OPT_GCC_PREPROCESSOR));
    cmd += " 1";
    cmd += " " + shellWord(commaList(sm.getUninlinedIncludeNames()));
    cmd += " " + shellWord(commaList(sm.getIncludeDirs()));
    cmd += " " + shellWord(macroNames);
    cmd += " " + fileWord(macrosFile);
    return cmd;
}

std::string PdbAdaptor::cppCommand(TAVO& driver, const std::string& source) {
    StateManager& sm = driver.stateManager;
    std::string cmd = preprocessorCommand(sm);
    cmd += " " + fileWord(source + "_1.c");
    cmd += " > " + shellWord(source + "_2.c");
    return cmd;
}

std::string PdbAdaptor::keptNamesFile(TAVO& driver) {
    // What decides which unused declarations of the system headers the
    // database keeps all the same: the names the init file's check looks
    // up. They may be many (INACTIVE_FUNCTIONS made from a library's
    // symbols), more than a command line takes: a file of the run holds
    // them, one a line.
    StateManager& sm = driver.stateManager;
    std::string names;
    const std::set<std::string>& rules = derivativeRuleNames();
    for (const std::string& n : InitFileCheck::listedNames(
             sm.getInitManager(), std::vector<std::string>(rules.begin(), rules.end())))
        names += n + "\n";
    if (names.empty()) return std::string();
    std::string file = static_cast<const char*>(driver.getTempFileName(1, "names"));
    if (int err = writeNewFile(file.c_str(), names))
        fatal("Could not write the temporary file %s: %s", file.c_str(), strerror(err));
    return file;
}

std::string PdbAdaptor::parserCommand(TAVO& driver, const std::string& source, const std::string& namesFile) {
    std::string program = std::string(driver.home) + "/bin/" + static_cast<const char*>(driver.arch) + "/" +
        (driver.stateManager.isOption(OPT_CPLUSPLUS) ? "cxx2pdb" : "c2pdb");
    // The prefixes that the output's names may start with keep the
    // declarations of those names too.
    StateManager& sm = driver.stateManager;
    std::string prefixes;
    for (const char* p : {sm.getPrefix(), sm.getVarPrefix(), sm.getClassPrefix(), sm.getTypePrefix()})
        if (p != nullptr && *p != '\0') prefixes += (prefixes.empty() ? "" : ",") + std::string(p);
    std::string cmd = shellWord(program);
    if (!namesFile.empty()) cmd += " -K " + fileWord(namesFile);
    if (!prefixes.empty()) cmd += " -p " + shellWord(prefixes);
    return cmd + " " + fileWord(source + "_2.c");
}

int PdbAdaptor::C2Pdb(TAVO& driver) {
    StateManager& sm = driver.stateManager;
    if (driver.verbosity == 2) msgString("Phase 1\n\t");

    checkPrograms(driver);
    std::string projectName;
    std::string listText;
    std::string namesFile;
    bool namesWritten = false;
    sources.clear();
    for (Element* e = driver.sourceNames.getHead(); e != nullptr; e = e->getNext()) {
        if (e->getData() == nullptr) continue;
        std::string source = static_cast<const char*>(*static_cast<OXRString*>(e->getData()));
        if (driver.verbosity == 2) msgString("%s ", source.c_str());

        std::string macroNames = static_cast<const char*>(sm.buildUnexpandedMacroNamesLine());
        std::string macrosFile = static_cast<const char*>(sm.createUnexpandedMacrosFile());
        std::string depName = replaceExtension(source + "_2.c", "dep");
        // Without -z the intermediate files this run writes go at every
        // exit, so a failed run leaves none of them, whole or cut short.
        bool removeAtExit = !sm.isOption(OPT_KEEP_INTERMEDIATE);
        const std::pair<int, std::string> steps[] = {
            {RUN_SKIP_PERL, source + "_1.c"}, {RUN_SKIP_CPP, source + "_2.c"}, {RUN_SKIP_PARSER, depName}};
        for (const auto& step : steps)
            if (removeAtExit && driver.runLevel < step.first) driver.tempFiles.add(step.second);

        if (driver.runLevel < RUN_SKIP_PERL) {
            removeFile(source + "_1.c");
            checkStep(scriptCommand(driver, source, macroNames, macrosFile),
                      "Interrupted or cannot execute perl.", "The preprocessing script (preprocess.pl)",
                      source,
                      {{"the names of the section UNEXPANDED_MACROS", macroNames.size()},
                       {"the directories of -I", commaList(sm.getIncludeDirs()).size()},
                       {"the headers of the section UNINLINE_INCLUDES",
                        commaList(sm.getUninlinedIncludeNames()).size()}});
        }
        if (driver.runLevel < RUN_SKIP_CPP) {
            removeFile(source + "_2.c");
            checkStep(cppCommand(driver, source), cppNotRun(sm).c_str(), "The C preprocessor", source,
                      {{"the macros of -D and of the section DEFINES",
                        strlen(static_cast<const char*>(sm.getMacroDefinesLine()))},
                       {"the directories of -I", commaList(sm.getIncludeDirs()).size()}});
            checkPreprocessed(source, static_cast<const char*>(sm.getStringControlValue(CONTROL_VALUE_CPP)));
        }
        // What the preprocessor read is an input: an output may not be one.
        for (const std::string& f : filesRead(source + "_2.c"))
            if (!sameFile(f, source + "_1.c")) driver.outputs.checkRead(f, source);
        if (driver.runLevel < RUN_SKIP_PARSER) {
            removeFile(depName);
            std::string notRun = "Interrupted or cannot execute the front end " + std::string(driver.home) +
                "/bin/" + static_cast<const char*>(driver.arch) +
                (sm.isOption(OPT_CPLUSPLUS) ? "/cxx2pdb." : "/c2pdb.");
            if (!namesWritten) {
                namesFile = keptNamesFile(driver);
                namesWritten = true;
            }
            checkStep(parserCommand(driver, source, namesFile), notRun.c_str(),
                      sm.isOption(OPT_CPLUSPLUS) ? "The front end (cxx2pdb)" : "The front end (c2pdb)",
                      source, {});
        }

        if (projectName.empty()) {
            projectName = replaceExtension(depName, "proj");
            if (removeAtExit) driver.tempFiles.add(projectName);
        }
        std::string listed = depName;
        if (!projectListCanHold(depName)) {
            listed = static_cast<const char*>(driver.getTempFileName(1, "dep"));
            unlink(listed.c_str());
            std::string target = depName;
            if (symlink(target.c_str(), listed.c_str()) != 0)
                fatal("Cannot link %s to %s: %s", listed.c_str(), depName.c_str(), strerror(errno));
        }
        // The database numbers the listed files from the last line up, so
        // listing them last source first makes file i the i-th source.
        listText = listed + "\n" + listText;
        sources.push_back(source);
    }

    if (projectName.empty()) return 0;
    if (int err = writeNewFile(projectName.c_str(), listText + "\n"))
        fatal("Cannot write file: %s (%s).", projectName.c_str(), strerror(err));

    delete project;
    project = nullptr;
    project = new DbProject(projectName.c_str());
    return 0;
}

int PdbAdaptor::numberOfFiles() { return project != nullptr ? project->numberOfFiles() : 0; }

DbFile* PdbAdaptor::getPdbFile(int i) {
    currentFile = project != nullptr ? project->file(i) : nullptr;
    return currentFile;
}

OXRString PdbAdaptor::getFilename(int i) {
    if (project == nullptr || i < 0 || i >= static_cast<int>(sources.size())) return OXRString("");
    return OXRString(sources[i].c_str());
}

void PdbAdaptor::Pdb2OXRF(Program& program) {
    Init_Unparser();
    if (runview::verbosity() == 2) msgString("\nPhase 2\n\t");
    int n = numberOfFiles();
    // Whether a call of erf is the program's function or the library's is
    // known before any unit is converted. Under -t the defining unit is
    // another run's: the program's own declaration stands for it.
    bool perUnit = stateManager->isOption(OPT_NO_SPECIAL_FUNCS);
    std::vector<DbFile*> files;
    for (int i = 0; i < n; i++) files.push_back(getPdbFile(i));
    noteProgramFunctions(files, perUnit);
    for (int i = 0; i < n; i++) {
        OXRString name = getFilename(i);
        DbFile* f = getPdbFile(i);
        if (f == nullptr) fatal("Cannot read the database file of %s.", static_cast<const char*>(name));
        Pdb2TranslationUnit converter(program, *stateManager, name, f);
        program.addUnit(*converter.getUnit());
        // After the conversion, which flags the symbols to be prefixed.
        checkPrefixedNames(f, *stateManager);
        UsedNames::addFile(f);
        // The tree keeps no expression wrapper: those made to convert the
        // file (most for the declarations of the headers it includes) go.
        ReleaseExpressionWrappers();
    }
    // A name of the init file that no unit knows is likely misspelt. Under
    // -t the other units of the program may hold it, and a run whose sources
    // define no function (the one that writes AD_Init for a build file by
    // file) sees none of the program's names.
    bool definesFunction = false;
    for (int u = 0; u < program.unitCount() && !definesFunction; u++)
        program.getUnit(u).forEachChild([&definesFunction](Node& d) {
            if (dynamic_cast<FuncDefinition*>(&d)) definesFunction = true;
        });
    if (definesFunction && !stateManager->isOption(OPT_NO_SPECIAL_FUNCS))
        InitFileCheck::checkNames(
            stateManager->getInitManager(), UsedNames::isUsed,
            [this, n](const std::function<void(const std::string&, bool)>& take) {
                // Walked only for a suggestion: most runs never come here.
                for (int i = 0; i < n; i++)
                    for (DbSymbol* s = getPdbFile(i)->firstSymbol(); s; s = s->nextInFile())
                        if (s->identifier() && *s->identifier())
                            take(s->identifier(), !isPdbFlag(s, SYM_SYSTEM_HEADER));
            },
            std::vector<std::string>(derivativeRuleNames().begin(), derivativeRuleNames().end()));
}
