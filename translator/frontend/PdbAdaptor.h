#ifndef TAVO_TRANSLATOR_FRONTEND_PDBADAPTOR_H
#define TAVO_TRANSLATOR_FRONTEND_PDBADAPTOR_H

// From source files to the loaded program database, and from the database
// to the tree: PdbAdaptor takes the run's sources and options (TAVO) and
// gives the open database and, through Pdb2OXRF, the program's units.
//
// PdbAdaptor runs, per source file S in source order, the preprocessing
// script (S -> S_1.c), the C preprocessor (S_1.c -> S_2.c) and the parser
// (S_2.c -> S_2.dep), each only below its run-level threshold; a step that
// runs first removes its output, so a step that succeeds without writing
// never lets the run read an older file. A step that could not be run or
// was ended by a signal ends the run with the step's message; one that
// refused the source, with a message naming the step and the source. Then it
// writes the project list (first source's name with "_2.proj", made new,
// never written through a link) and opens it; the database stays loaded to the end of the
// run. Pdb2OXRF converts each database file into a unit of the Program.
//
// Every name the translator inserts into a command is one quoted shell
// word; the configured perl command, cpp value and macro line are shell text.

#include <string>
#include <vector>

#include "lib/OXRString.h"

class TAVO;
class StateManager;
class DbProject;
class DbFile;
class Program;

class PdbAdaptor {
public:
    explicit PdbAdaptor(TAVO& driver);
    ~PdbAdaptor();
    PdbAdaptor(const PdbAdaptor&) = delete;
    PdbAdaptor& operator=(const PdbAdaptor&) = delete;

    // C sources to the database: the pipeline, the project list and the
    // opened project; returns 0.
    int C2Pdb(TAVO& driver);
    // Database file i (0-based, source order), selected and remembered.
    DbFile* getPdbFile(int i);
    // The source name of database file i ("foo.c" for foo.c_2.dep); the
    // empty text without a project.
    OXRString getFilename(int i);
    int numberOfFiles();
    // One TranslationUnit per database file, added in source order. It makes
    // tree units (Pdb2TranslationUnit), not OXR: the exchange trees of the
    // module pass are made later, from the tree.
    void Pdb2OXRF(Program& program);

    // The command texts of the three steps for source S (exposed so that the
    // exact lines can be checked without running them).
    static std::string scriptCommand(TAVO& driver, const std::string& source, const std::string& macroNames,
                                     const std::string& macrosFile);
    static std::string cppCommand(TAVO& driver, const std::string& source);
    static std::string parserCommand(TAVO& driver, const std::string& source, const std::string& namesFile);
    // Writes the names c2pdb keeps declarations of into a file of the run
    // and returns its name, or nothing when there are none.
    static std::string keptNamesFile(TAVO& driver);
    // Everything after the last '.' of the last path component replaced by
    // `ext` (the name and '.' + ext when there is no '.').
    static std::string replaceExtension(const std::string& name, const char* ext);

    StateManager* stateManager;
    DbProject* project;
    DbFile* currentFile;

private:
    std::vector<std::string> sources; // source names in database-file order
};

#endif
