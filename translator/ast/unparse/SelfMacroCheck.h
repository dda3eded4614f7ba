#ifndef TAVO_TRANSLATOR_AST_UNPARSE_SELFMACROCHECK_H
#define TAVO_TRANSLATOR_AST_UNPARSE_SELFMACROCHECK_H

// The user's #define lines stand in the output where they stood, ahead of
// code that is written already expanded. A macro whose name survives its
// own expansion (its replacement names it, directly or through the other
// macros in force) leaves that name in the expanded code, and the
// compiler would expand it a second time. Such a use ends the run at the
// macro's #define; a macro of that kind that the output never names past
// its #define changes nothing and passes.

#include <map>
#include <string>
#include <vector>

// The places of the user's #define lines, in the order the unit writes
// them, by the macro's name (the writer notes each one it writes).
using DefinePlaces = std::map<std::string, std::vector<std::string>>;

// Notes the names each #define line of `text` defines at `place`.
void noteDefinePlaces(DefinePlaces& places, const std::string& text, const std::string& place);

// Scans `text`, a unit's output as the compiler reads it, and refuses
// (fatalAt the macro's #define, "" when not noted) the first use of such
// a macro in the code past its #define: an object-like one named
// anywhere, a function-like one named before '('.
void checkSelfMacros(const std::string& text, const DefinePlaces& places);

#endif
