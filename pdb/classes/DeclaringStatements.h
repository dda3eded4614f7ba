#ifndef TAVO_PDB_CLASSES_DECLARINGSTATEMENTS_H
#define TAVO_PDB_CLASSES_DECLARINGSTATEMENTS_H

// The statement that declares each symbol of a unit, as
// DbSymbol::declaredInStmt finds it, at the cost of one walk per scope
// statement: asked for every symbol of a unit that includes system headers,
// declaredInStmt would walk the file's statements once per symbol. The
// answers hold while the unit's statements and expressions are unchanged.

#include <unordered_map>

#include "pdb/db/db.h"

class DbStatement;
class DbSymbol;

class DeclaringStatements {
public:
    DbStatement* of(DbSymbol* s);

private:
    // Per scope statement, the first statement naming each symbol.
    std::unordered_map<bfnd*, std::unordered_map<symb*, bfnd*>> byScope;
};

#endif
