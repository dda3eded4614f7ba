#ifndef TAVO_PDB_CLASSES_DECLARINGSTATEMENTS_H
#define TAVO_PDB_CLASSES_DECLARINGSTATEMENTS_H

// The statement that declares each symbol of a unit, as
// DbSymbol::declaredInStmt finds it, at the cost of one walk per scope
// statement: asked for every symbol of a unit that includes system headers,
// declaredInStmt would walk the file's statements once per symbol. The
// answers hold while the unit's statements and expressions are unchanged.

#include <unordered_map>
#include <vector>

#include "pdb/db/db.h"

class DbStatement;
class DbSymbol;

class DeclaringStatements {
public:
    DbStatement* of(DbSymbol* s);
    // Finds the declaring statements of these symbols alone, in a walk per
    // scope that ends once each is found; of() then answers them. For a few
    // symbols of a unit with system headers, far less work than of()
    // noting every symbol the file names.
    void find(const std::vector<DbSymbol*>& symbols);
    // The same for the symbols of a variant from `first` on, as nextInFile
    // walks them (their records, without a wrapper each).
    void findOfVariant(DbSymbol* first, int variant);

private:
    void findRecords(const std::vector<symb*>& symbols);

    // Per scope statement, the first statement naming each symbol.
    std::unordered_map<bfnd*, std::unordered_map<symb*, bfnd*>> byScope;
    // The symbols given to find(), with their statements.
    std::unordered_map<symb*, bfnd*> asked;
};

#endif
