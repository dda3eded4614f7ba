#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_SYMBOLSTATE_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_SYMBOLSTATE_H

// What the questions asked of the database remember over a run: the symbols
// renamed or kept from renaming, how far each file's symbols were walked,
// the names in use, the translator's flags of each symbol, the table of
// global names and the active type of the current generation.
//
// Nearly all of it is keyed by records of the run's database (the
// wrappers' identity()): a later run (another database, whose records may
// lie at the same addresses) must start with none of it. The tree's run
// state (TreeState) holds one; while it exists it is the running one,
// ofRun(), and runs nest, never overlap.
// Without a run (a tool or a test that builds no program) ofRun() makes one
// that lasts to the end of the process.

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/RunNesting.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolTable.h"

class DbStatement;
class DbSymbol;

class SymbolState : public RunNesting<SymbolState> {
public:
    // SymbolTable: symbols given their prefix, symbols that never get one,
    // and per file the last symbol of its thread that was walked.
    std::unordered_set<const void*> renamed;
    std::unordered_set<const void*> exempt;
    std::unordered_map<const void*, DbSymbol*> walked;
    SymbolTable globals;
    // UsedNames: the names and macro names in use, and per stem the numbers
    // n whose stem_n is in use (rebuilt after the names change).
    std::unordered_set<std::string> usedNames;
    std::unordered_set<std::string> macroNames;
    std::map<std::string, std::vector<long>> takenNumbers;
    // The file-level statements of system headers (the converter notes
    // them), so that a message names the user's line, not a header's.
    std::unordered_set<const void*> systemStatements;
    // The functions that are the program's own, whatever the C library
    // calls so (erf, cbrt): by name, those a unit of the run defines and,
    // under -t, those the program's own code declares (the defining unit
    // is another run's); per unit file, where its code first does so.
    std::unordered_set<std::string> programFunctions;
    std::unordered_map<const void*, std::map<std::string, std::string>> programFunctionPlaces;
    // The functions of internal linkage a unit defines (by symbol): its
    // own in that unit alone; a call in another unit is not of them.
    std::unordered_set<const void*> staticFunctions;
    // Under -t with a prefix, the library functions a unit declares itself
    // and does not define (by symbol), each with the unit's first
    // declaration of it: called by the prefixed name, which the unit
    // defines weakly as a call of the library's function, so that another
    // unit's definition takes its place at the link.
    std::unordered_map<const void*, DbStatement*> forwardedFunctions;
    // The symbols that stand for the library's function in such a
    // definition: never the program's.
    std::unordered_set<const void*> libraryFunctions;
    // The translator's flags per symbol record (PdbSymbolFlags).
    std::unordered_map<const void*, PdbSymbolFlags> flags;
    // The generation counter (moved on by each phase of each unit) and the
    // active type made in generation activeCount (Type).
    int validCount = 0;
    DbType* activeType = nullptr;
    int activeCount = 0;
};

#endif
