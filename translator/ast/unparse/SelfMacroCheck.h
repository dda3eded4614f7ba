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

// The user's #define lines the unit writes, noted by the writer as it
// writes them: their places in order, by the macro's name; and the
// directives of each header of the user's that the output names in an
// include line (tavo writes not its text), by the name the line includes
// ("lib.ad.h" with its quotes), each with its place.
struct DefinePlaces {
    std::map<std::string, std::vector<std::string>> places;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> included;
    void clear() {
        places.clear();
        included.clear();
    }
};

// Notes the names each #define line of `text` defines at `place`.
void noteDefinePlaces(DefinePlaces& places, const std::string& text, const std::string& place);
// Notes the directives `text` (at `place`) of the header that includeLine
// includes.
void noteIncludedDirectives(DefinePlaces& places, const std::string& includeLine, const std::string& text,
                            const std::string& place);

// Scans `text`, a unit's output as the compiler reads it, and refuses
// (fatalAt the macro's #define, "" when not noted) the first use of such
// a macro in the code past its #define: an object-like one named
// anywhere, a function-like one named before '('. An include line of a
// noted header stands for that header's directives.
void checkSelfMacros(const std::string& text, const DefinePlaces& places);

#endif
