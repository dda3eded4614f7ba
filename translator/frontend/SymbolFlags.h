#ifndef TAVO_TRANSLATOR_FRONTEND_SYMBOLFLAGS_H
#define TAVO_TRANSLATOR_FRONTEND_SYMBOLFLAGS_H

// The translator's flags of one database symbol, decided from the run
// options (name sets, prefixes, -C, -E) and the symbol's kind, name, scope
// and types: inactive, to be prefixed, intrinsic, operator, floating
// parameters and the C++ attribute copies. In C mode it also clears
// the database attribute word of enum tags and fields.
// Pdb2TranslationUnit::handleSymbols stores a non-zero result for every
// symbol of its file (PdbSymbolFlags.h).

#include <vector>

#include "translator/ast/symbols/PdbSymbolFlags.h"

class DbSymbol;
class DeclaringStatements;
class StateManager;

// decls, when given, answers where s is declared (handleSymbols asks once
// per unit); otherwise s is asked.
PdbSymbolFlags computeSymbolFlags(DbSymbol* s, StateManager& sm, DeclaringStatements* decls = nullptr);

class DbFile;

// Notes the functions that the files' own code (the source and the user's
// headers, not a system header) defines as the program's own
// (SymbolState::programFunctions, staticFunctions for one of internal
// linkage), with the place where each file first does so; with `perUnit`
// (-t) also those it declares, or forwards (forwardedFunctions). Run on
// every unit before any is converted: a call may come before the
// definition, in this unit or in another of the run.
void noteProgramFunctions(const std::vector<DbFile*>& files, bool perUnit);

// Ends the run when a prefix would give a symbol of the file the name of
// another one (a file-level k written ad_k beside a local ad_k, or beside a
// function ad_k that keeps its name, or a macro ad_k of the user's files):
// the two would be one in the output. The message names both, with their
// places.
void checkPrefixedNames(DbFile* file, StateManager& sm);

#endif
