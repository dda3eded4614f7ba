#include "translator/ast/unparse/HeaderNameCheck.h"

#include <unordered_set>
#include <vector>

#include "lib/Messages.h"
#include "pdb/classes/DeclaringStatements.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/driver/HeaderNames.h"
#include "translator/driver/RunView.h"

namespace {

// As the header's scan reads names: a symbol whose name starts otherwise
// (an operator, a name the parser made) cannot meet one of the header's.
bool identStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Named where ordinary identifiers of the file are: a file-level variable,
// a function, a typedef name, an enumerator.
bool isFileLevelName(DbSymbol* s) {
    switch (s->variant()) {
        case FUNCTION_SYMB:
        case PROCEDURE_SYMB:
        case PROGRAM_SYMB:
        case TYPENAME_SYMB:
            return true;
        case VARIABLE_SYMB:
            return s->atFileLevel();
        case FIELD_SYMB:
            return enumOf(s) != nullptr;
        default:
            return false;
    }
}

// Ends the run at the program's own function `id`, written under its own
// name, which a system header of ad_deriv.h declares: the translation's
// declaration (the active type for its floating parameters, the result
// through the first) would contradict the header's.
void ownFunction(DbFile* file, const char* id) {
    // Where this unit defines or declares it, else where another unit of
    // the run does (this one only calls it).
    const auto& places = SymbolState::ofRun().programFunctionPlaces;
    std::string where;
    auto unit = places.find(file->identity());
    if (unit != places.end() && unit->second.count(id)) where = unit->second.at(id);
    for (auto u = places.begin(); where.empty() && u != places.end(); ++u)
        if (u->second.count(id)) where = u->second.at(id);
    bool perUnit = runview::options().isOption(OPT_NO_SPECIAL_FUNCS);
    fatal(
        "%s%sthe function %s is the program's own, and math.h (or another system header that ad_deriv.h "
        "includes) declares a function of that name: the translation's %s would not agree with that "
        "declaration; set prefix under [GENERAL], so that the translation is named apart%s",
        where.c_str(), where.empty() ? "" : ": ", id, id,
        perUnit ? " (under -t a function that the program declares itself, other than one of the C math "
                  "library's, is taken for its own: declare a library function through its system header)"
                : "");
}

} // namespace

void checkHeaderNames(const HeaderNames& names, DbFile* file, const std::string& source) {
    if (file == nullptr) return;
    const auto& macros = names.macros;
    const auto& runtimeNames = names.runtimeNames;
    const auto& systemNames = names.systemNames;
    std::unordered_set<std::string> unitMacros;
    bool unitRead = false;
    // The symbols whose name is one of the header's, or written under a
    // prefix: most symbols are the system headers', whose names need no
    // more. Where these few are declared is then found in one walk that
    // ends once each is met, instead of noting every symbol of the file.
    struct Named {
        DbSymbol* s;
        const char* id;
        std::string name;
        bool prefixed, fileLevel;
        // The program's own function under a name that a system header of
        // the header declares (erf, j0).
        bool own;
        // The program's file-level variable under such a name (gamma, y1).
        bool ownVariable;
    };
    std::vector<Named> named;
    // A C++ program's function overloads the library's of its name.
    bool cplusplus = runview::options().isOption(OPT_CPLUSPLUS);
    std::vector<DbSymbol*> asked;
    std::string name; // one buffer for every symbol's
    for (DbSymbol* s = file->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        const char* id = s->identifier();
        if (id == nullptr || !identStart(*id)) continue;
        if (!SymbolTable::writtenName(s, name)) name = id;
        bool prefixed = name != id;
        // Read from the record, the symbol's kind and level rule out most
        // of a lookup (the prototypes' parameters, the members).
        bool fileLevel = isFileLevelName(s);
        bool own = !prefixed && s->variant() == FUNCTION_SYMB && !cplusplus && isProgramFunction(s) &&
            systemNames.count(name);
        bool ownVariable = !prefixed && fileLevel && s->variant() == VARIABLE_SYMB && systemNames.count(name);
        if (!prefixed && !own && !ownVariable && !macros.count(name) &&
            !(fileLevel && runtimeNames.count(name)))
            continue;
        named.push_back({s, id, name, prefixed, fileLevel, own, ownVariable});
        asked.push_back(s);
    }
    DeclaringStatements declaring;
    declaring.find(asked);
    for (const Named& n : named) {
        DbSymbol* s = n.s;
        const char* id = n.id;
        const std::string& name = n.name;
        bool prefixed = n.prefixed, fileLevel = n.fileLevel;
        if (n.own) ownFunction(file, id);
        // Only what the user wrote: the translator's own symbols (the
        // active type, AD_Init) and the system headers' are the header's.
        DbStatement* d = declaring.of(s);
        if (d == nullptr || d->lineNumber() <= 0 || isSystemHeaderStatement(d)) continue;
        if (n.ownVariable) {
            std::string where = sourcePlace(d);
            fatal(
                "%s%sthe variable %s has a name that math.h (or another system header that ad_deriv.h "
                "includes) "
                "declares, and the output includes ad_deriv.h: its declaration would not agree with that "
                "one; set "
                "var_prefix under [GENERAL], so that the translation is named apart, or rename it",
                where.c_str(), where.empty() ? "" : ": ", id);
        }
        const char* why = nullptr;
        if (macros.count(name)) {
            why = "ad_deriv.h or a header it includes defines as a macro";
        } else if (fileLevel && runtimeNames.count(name) &&
                   !(s->variant() == TYPENAME_SYMB &&
                     (name == "InactiveDouble" || name == "InactiveFloat"))) {
            why = "ad_deriv.h declares for tavo's run-time";
        } else if (prefixed && fileLevel && systemNames.count(name)) {
            why = "a system header that ad_deriv.h includes declares";
        } else if (prefixed) {
            if (!unitRead) {
                unitRead = true;
                HeaderNames::macrosOf(source + "_1.c", unitMacros);
            }
            if (unitMacros.count(name))
                why = "the unit defines as a macro (in a header it includes, or the preprocessor's own)";
        }
        if (why == nullptr) continue;
        std::string where = sourcePlace(d);
        if (prefixed)
            fatal(
                "%s%sthe %s %s is written %s under the configured prefix, a name that %s: the output would "
                "take it for that; rename it",
                where.c_str(), where.empty() ? "" : ": ", symbolKindWord(s), id, name.c_str(), why);
        fatal("%s%sthe %s %s has a name that %s: the output would take it for that; rename it", where.c_str(),
              where.empty() ? "" : ": ", symbolKindWord(s), id, why);
    }
}
