#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_SYMBOLTABLE_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_SYMBOLTABLE_H

#include <string>

// Names to database symbols (the program-wide table SymbolTable::globals(), the run's),
// and the renaming of flagged symbols with the configured prefixes.
//
// Prefixing changes a symbol's identifier, so every later use of the symbol
// in the output carries the new name. Each symbol is renamed at most once
// per run, whichever file it lives in and whichever file is current when
// its unit is written: symbols the translator creates during a run (the
// active type, temporaries, the result variable, init and final functions)
// are kept out of a second renaming.

#include "lib/HashTable.h"
#include "lib/OXRString.h"

class DbSymbol;
class DbType;
class DbFile;

// One entry: the symbol's identifier when it was added (a copy) and the
// symbol, not owned. Equal to an OXRString of the same text.
class SymbolEntry : public OXRString {
public:
    SymbolEntry(const char* name, DbSymbol* symbol) : OXRString(name), symbol(symbol) {}
    ~SymbolEntry() override = default;
    Object* copy() const override { return new SymbolEntry(*this); }

    DbSymbol* symbol;
};

class SymbolTable : public HashTable {
public:
    SymbolTable() : HashTable(111) {}
    ~SymbolTable() override = default;

    // The symbol of the first entry of that name; NULL when none.
    DbSymbol* get(const OXRString& name);
    // Adds an entry under the symbol's current identifier (no duplicate
    // check: get finds the one added first).
    void addSymbol(DbSymbol* s);
    // get, or a new function symbol of that name and type (void for NULL)
    // that is not entered.
    DbSymbol* getAdd(const OXRString& name, DbType* type);

    // Gives the flagged symbols of the file their prefixes (see the .cpp);
    // nothing for NULL. A symbol already renamed is never renamed again.
    static void prefixSymbols(DbFile* file);
    // The prefixed name of one symbol by the rules of prefixSymbols, or the
    // identifier unchanged when no rule applies.
    static OXRString prefixedName(DbSymbol* s);
    // The same without a copy of an unchanged name: whether a name other
    // than the identifier's text may be written (then in out; it can still
    // equal the identifier).
    static bool writtenName(DbSymbol* s, std::string& out);
    // Renames one symbol by those rules, once: a symbol the translator made
    // outside any file's symbol walk (for instance an init or final
    // function) gets its prefix here. 1 when the identifier changed.
    static int prefixSymbol(DbSymbol* s);
    // Marks a symbol as never to be prefixed (the active type's tag).
    static void noPrefix(DbSymbol* s);

    // The run's table (SymbolState).
    static SymbolTable& globals();
};

#endif
