#include "translator/frontend/SymbolFlags.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/HashTable.h"
#include "lib/Messages.h"
#include "pdb/classes/ChildListCursor.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/variants.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolTable.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"
#include "pdb/classes/DeclaringStatements.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/frontend/IncludeMarkers.h"
#include "translator/frontend/InactivePointers.h"
#include "translator/frontend/Pdb2TranslationUnit.h"

namespace {

bool inSet(HashTable& set, const char* name) {
    OXRString key(name);
    return set.find(&key, 0) != nullptr;
}

bool isCompilerBuiltin(const char* name) { return strncmp(name, "__builtin_", 10) == 0; }

// The masks of the floating parameters of function s.
void markFloatParams(DbSymbol* s, PdbSymbolFlags& r) {
    DbFunctionSymb* f = isDbFunctionSymb(s);
    int n = f != nullptr ? f->paramListLength() : 0;
    for (int i = 0; i < n; i++) {
        DbSymbol* p = f->param(i);
        if (p == nullptr) continue;
        if (p->identifier() != nullptr && strcmp(p->identifier(), "...") == 0) continue;
        // A parameter of an inactive type name (InactiveDouble) takes a
        // plain value: an active argument passes its value.
        if (isPdbFloat(p->type(), 1) && isPdbActive(p->type(), 1) && !isPdbFunctionType(p->type()))
            r.markFloatParam(i, isPdbSingleFloat(p->type()) != 0);
    }
}

// The function declarator inside a declarator (under the pointer levels of
// its result), or NULL.
DbExpression* functionDeclarator(DbExpression* d) {
    while (d != nullptr && d->variant() == DEREF_OP) d = d->lhs();
    return d != nullptr && d->variant() == FUNCTION_REF ? d : nullptr;
}

// A floating parameter written with a type name kept plain
// (INACTIVE_TYPES, InactiveDouble), as opposed to an active one.
int floatingParamKind(DbSymbol* p) {
    DbType* f = p != nullptr ? getPdbFundType(p->type(), 0) : nullptr;
    if (f == nullptr || !isPdbFloat(f, 0)) return 0;
    return isPdbActive(f, 1) ? 1 : -1;
}

// One function may be declared with a parameter of an inactive type name
// and defined with the floating type it names (double scale(weight_t w)
// in a header, double scale(double w) {...}): C takes them as one type, but
// the translation would give the parameter a plain type in one and the
// active type in the other. The inactive name is what the user asked for:
// every declaration's parameter at that place takes its type, so the
// declarations agree and the body reads the parameter as a plain value.
void unifyInactiveParams(DbFile* file) {
    std::unordered_map<const void*, std::vector<DbExpression*>> lists;
    DbStatement* global = file->firstStmt();
    for (DbStatement* s = global != nullptr ? global->nextInFile() : nullptr; s != nullptr;
         s = s->nextInFile()) {
        if (s->variant() != VAR_DECL_STMT && s->variant() != FUNC_HEDR_STMT) continue;
        for (DbExpression* cell = s->expr(0); cell != nullptr && cell->variant() == EXPR_LIST;
             cell = cell->rhs()) {
            DbExpression* f = functionDeclarator(cell->lhs());
            DbSymbol* fs = f != nullptr ? f->symbol() : nullptr;
            if (fs != nullptr && f->lhs() != nullptr) lists[fs->identity()].push_back(f->lhs());
        }
    }
    for (auto& entry : lists) {
        std::vector<DbExpression*>& decls = entry.second;
        if (decls.size() < 2) continue;
        for (size_t i = 0;; i++) {
            std::vector<DbSymbol*> at;
            DbSymbol* plain = nullptr;
            for (DbExpression*& cell : decls) {
                if (cell == nullptr || cell->variant() != EXPR_LIST) continue;
                DbSymbol* p = declaredSymbol(cell->lhs());
                cell = cell->rhs();
                if (p == nullptr) continue;
                at.push_back(p);
                if (plain == nullptr && floatingParamKind(p) < 0) plain = p;
            }
            if (at.empty()) break;
            if (plain == nullptr) continue;
            for (DbSymbol* p : at)
                if (floatingParamKind(p) > 0) p->setType(plain->type());
        }
    }
}

} // namespace

PdbSymbolFlags computeSymbolFlags(DbSymbol* s, StateManager& sm, DeclaringStatements* decls) {
    PdbSymbolFlags r;
    const char* name = s->identifier() != nullptr ? s->identifier() : "";
    int kind = s->variant();
    bool cplusplus = sm.isOption(OPT_CPLUSPLUS);
    bool cModeCleared = false;

    if (kind == VARIABLE_SYMB && *name != '\0' && s->atFileLevel()) {
        // A name that already begins with the prefix gets it too: left as
        // it is, it would be the prefixed name of another variable (ad_k
        // and k both written ad_k).
        const char* vp = sm.getVarPrefix();
        if (inSet(StateManager::getInactiveVarNames(), name))
            r.flags |= SYM_INACTIVE;
        else if (vp != nullptr && *vp != '\0')
            r.flags |= SYM_PREFIX;
    } else if (kind == FUNCTION_SYMB) {
        const char* fp = sm.getPrefix();
        // The program's own cbrt replaces the library's, as it does in the
        // program's link.
        bool own = isProgramFunction(s);
        if (StateManager::isIntrinsicName(name) && !own) r.flags |= SYM_INTRINSIC;
        if (isCompilerBuiltin(name)) {
            // The compiler's own functions (va_start's __builtin_va_start)
            // have no declaration anywhere: they keep their names and, as
            // functions of a system header, are not translated.
            if (!(r.flags & SYM_INTRINSIC)) r.flags |= SYM_INACTIVE | SYM_SYSTEM_HEADER;
        } else if (StateManager::isInactiveFuncName(name))
            r.flags |= SYM_INACTIVE;
        // A library function that the program only declares (double
        // round(double);) is the library's, called by its name; the
        // program's own takes the prefix, though the intrinsics' names
        // are kept from it.
        else if (fp != nullptr && *fp != '\0' &&
                 (own ? !inSet(StateManager::getNoPrefixFuncNames(), name) ||
                          StateManager::isIntrinsicName(name)
                      : !inSet(StateManager::getNoPrefixFuncNames(), name) && !isUntranslatedFunction(s)))
            r.flags |= SYM_PREFIX;
        markFloatParams(s, r);
    } else if (kind == MEMBER_FUNC_SYMB) {
        if (!isalpha(static_cast<unsigned char>(*name))) r.flags |= SYM_OPERATOR;
        // Listed by its bare name, as a function of the file is: every
        // class's member function of that name; or by Class::name, that
        // class's alone.
        DbSymbol* cls = memberFunctionClass(s);
        const char* clsName = cls != nullptr ? cls->identifier() : nullptr;
        if (StateManager::isInactiveFuncName(name) ||
            (clsName != nullptr &&
             StateManager::isInactiveFuncName((std::string(clsName) + "::" + name).c_str())))
            r.flags |= SYM_INACTIVE;
        // Known before any body is read: a member function may be called
        // in the class before its own declaration.
        markFloatParams(s, r);
    }

    if (!cplusplus && (kind == ENUM_SYMB || kind == FIELD_SYMB)) {
        s->setAttributes(0);
        cModeCleared = true;
    }
    // With a type prefix, an enum's tag and enumerators take it too: the
    // original's declaration and the translation's can then be seen in one
    // file, as those of structures can.
    const char* typePrefix = sm.getTypePrefix();
    if (typePrefix != nullptr && *typePrefix != '\0' && *name != '\0' && (kind == ENUM_SYMB || enumOf(s)))
        r.flags |= SYM_PREFIX;
    if (!cModeCleared) {
        if (kind == TYPENAME_SYMB || kind == STRUCT_SYMB || kind == CLASS_SYMB || kind == UNION_SYMB) {
            // A type name that nothing in the program declares (bool) is the
            // language's own: it keeps its name.
            bool declared = kind != TYPENAME_SYMB ||
                (s->type() != nullptr && (decls != nullptr ? decls->of(s) : s->declaredInStmt()) != nullptr);
            if (StateManager::isInactiveTypeName(name))
                r.flags |= SYM_INACTIVE;
            else if (declared)
                r.flags |= SYM_PREFIX;
        }
    }
    if (cplusplus && (kind == FIELD_SYMB || kind == MEMBER_FUNC_SYMB)) {
        int a = s->attributes();
        if (a & SYMB_ATTR_PRIVATE)
            r.flags |= SYM_PRIVATE;
        else if (a & SYMB_ATTR_PROTECTED)
            r.flags |= SYM_PROTECTED;
        else if (a & SYMB_ATTR_PUBLIC)
            r.flags |= SYM_PUBLIC;
    }
    return r;
}

namespace {

// The functions one unit's code defines and declares, read before any is
// judged: a definition in any unit of the run decides.
struct UnitFunctions {
    DbFile* file = nullptr;
    // The function symbols the user's code defines or declares, each with
    // its first such statement, in the order met.
    std::vector<std::pair<DbSymbol*, DbStatement*>> defined, declared;
    // Those that some declaration of the unit gives internal linkage.
    std::unordered_set<const void*> statics;
    // The names of the functions the unit's system headers declare.
    std::unordered_set<std::string> systemNames;
};

bool namedFunction(DbSymbol* f) {
    return f != nullptr && f->variant() == FUNCTION_SYMB && f->identifier() != nullptr && *f->identifier();
}

void readUnitFunctions(DbFile* file, UnitFunctions& u) {
    u.file = file;
    DbStatement* global = file->firstStmt();
    DbStatement* first = global != nullptr ? global->nextInFile() : nullptr;
    int system = 0; // system includes open
    ChildListCursor cursor;
    for (DbStatement* s = first; s != nullptr; s = cursor.next(s)) {
        if (int step = IncludeHandler::systemIncludeStep(s)) {
            system = std::max(0, system + step);
            continue;
        }
        auto take = [&](DbSymbol* f, std::vector<std::pair<DbSymbol*, DbStatement*>>& into) {
            if (!namedFunction(f)) return;
            if (system > 0) {
                u.systemNames.insert(f->identifier());
                return;
            }
            if (s->declSpecs() & DECL_SPEC_STATIC) u.statics.insert(f->identity());
            into.emplace_back(f, s);
        };
        if (s->variant() == FUNC_HEDR_STMT) {
            take(s->symbol(), u.defined);
        } else if (s->variant() == VAR_DECL_STMT) {
            // double erf(double), *g(double): the function's declarator
            // under its pointer levels; a pointer to a function is none.
            for (DbExpression* cell = s->expr(0); cell != nullptr && cell->variant() == EXPR_LIST;
                 cell = cell->rhs()) {
                DbExpression* e = cell->lhs();
                while (e != nullptr && e->variant() == DEREF_OP) e = e->lhs();
                if (e != nullptr && e->variant() == FUNCTION_REF) take(e->symbol(), u.declared);
            }
        }
    }
}

// Whether the program's own function of that name is written with the
// prefix (as computeSymbolFlags decides).
bool ownTakesPrefix(const char* name) {
    const char* fp = runview::options().getPrefix();
    return fp != nullptr && *fp != '\0' && !StateManager::isInactiveFuncName(name) &&
        (!inSet(StateManager::getNoPrefixFuncNames(), name) || StateManager::isIntrinsicName(name));
}

} // namespace

void noteProgramFunctions(const std::vector<DbFile*>& files, bool perUnit) {
    SymbolState& state = SymbolState::ofRun();
    std::vector<UnitFunctions> units(files.size());
    for (size_t i = 0; i < files.size(); i++)
        if (files[i] != nullptr) readUnitFunctions(files[i], units[i]);
    auto note = [&](const UnitFunctions& u, DbSymbol* f, DbStatement* s) {
        state.programFunctionPlaces[u.file->identity()].emplace(f->identifier(), sourcePlace(s));
    };
    // A definition of external linkage is the program's in every unit; one
    // of internal linkage only in its own.
    std::unordered_set<std::string> definedNames;
    for (const UnitFunctions& u : units) {
        for (const auto& [f, s] : u.defined) {
            note(u, f, s);
            if (u.statics.count(f->identity()))
                state.staticFunctions.insert(f->identity());
            else
                definedNames.insert(f->identifier());
        }
    }
    state.programFunctions.insert(definedNames.begin(), definedNames.end());
    if (!perUnit) return;
    // Under -t the defining unit is another run's: a function the unit's
    // code declares is the program's. An intrinsic under its library name
    // that the output sees declared (math.h through ad_deriv.h, or a system
    // header of the unit) may be the library's as well: with a prefix the
    // unit calls the prefixed name and defines it weakly as a call of the
    // library's with its derivative rule, which a unit defining the
    // function replaces at the link. Any other such name stays a plain
    // reference to the program's: a weak fallback without a derivative
    // rule would also keep the program's own definition out of a link that
    // takes it from an archive (the linker pulls no member for a symbol
    // already defined), and silently give the library's value and a zero
    // derivative. Without a prefix a math function is the library's (a
    // unit defining it is refused for want of a prefix).
    bool mathSeen = StateManager::getIntrinsicNames().getCount() > 0;
    for (const UnitFunctions& u : units) {
        std::unordered_set<const void*> here;
        for (const auto& d : u.defined) here.insert(d.first->identity());
        for (const auto& [f, s] : u.declared) {
            const char* name = f->identifier();
            if (here.count(f->identity()) || u.statics.count(f->identity())) continue;
            if (definedNames.count(name)) {
                note(u, f, s);
                continue;
            }
            bool math = mathSeen && isMathLibraryName(name);
            bool library = math || u.systemNames.count(name);
            bool prefixed = library && ownTakesPrefix(name);
            if (prefixed && StateManager::isIntrinsicName(name))
                state.forwardedFunctions.emplace(f->identity(), s);
            else if (math && !prefixed)
                continue;
            state.programFunctions.insert(name);
            note(u, f, s);
        }
    }
}

void Pdb2TranslationUnit::handleSymbols() {
    if (file == nullptr) return;
    unifyInactiveParams(file);
    // Nothing below changes a statement or an expression.
    DeclaringStatements decls;
    // Only a type name is asked where it is declared: found for those alone,
    // noting every symbol the file names cost more than the rest of the
    // flags.
    DbSymbol* first = file->firstSymbol();
    decls.findOfVariant(first, TYPENAME_SYMB);
    for (DbSymbol* s = first; s != nullptr; s = s->nextInFile()) {
        PdbSymbolFlags r = computeSymbolFlags(s, *stateManager, &decls);
        if (r.flags == 0 && !r.hasFloatParams()) continue;
        PdbSymbolFlags* rec = getAddPdbSymbolFlags(s);
        if (rec != nullptr) *rec = r;
    }
    markInactivePointers(file);
}

namespace {

// Whether s is named in the namespace of variables, functions, typedef
// names and enumerators (in C++ also the classes').
bool isOrdinaryName(DbSymbol* s, bool cplusplus) {
    switch (s->variant()) {
        case VARIABLE_SYMB:
        case FUNCTION_SYMB:
        case PROCEDURE_SYMB:
        case PROGRAM_SYMB:
        case TYPENAME_SYMB:
            return true;
        case STRUCT_SYMB:
        case UNION_SYMB:
        case CLASS_SYMB:
        case ENUM_SYMB:
            return cplusplus;
        case FIELD_SYMB:
            return enumOf(s) != nullptr;
        default:
            return false;
    }
}

} // namespace

void checkPrefixedNames(DbFile* file, StateManager& sm) {
    if (file == nullptr) return;
    bool cplusplus = sm.isOption(OPT_CPLUSPLUS);
    // Each name of the output, and the first symbol written with it. Most
    // symbols are written under their own names (the system headers'): the
    // key is a view of the record's name, and only a prefixed name is kept
    // as a string of its own (in a deque, which never moves them). The
    // table's entries, one per symbol, are taken from one arena and go
    // together.
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::unordered_map<std::string_view, DbSymbol*> written(&arena);
    std::deque<std::string> prefixedNames;
    std::string buffer;
    for (DbSymbol* s = file->firstSymbol(); s != nullptr; s = s->nextInFile()) {
        const char* id = s->identifier();
        if (id == nullptr || *id == '\0' || !isOrdinaryName(s, cplusplus)) continue;
        std::string_view name = id;
        if (SymbolTable::writtenName(s, buffer) && buffer != id) {
            if (UsedNames::isMacro(buffer)) {
                std::string where = sourcePlace(s->declaredInStmt());
                fatal(
                    "%s%sthe %s %s is written %s under the configured prefix, which is the name of a macro "
                    "of the program: the macro would replace it in the output; rename one of them",
                    where.c_str(), where.empty() ? "" : ": ", symbolKindWord(s), id, buffer.c_str());
            }
            name = prefixedNames.emplace_back(buffer);
        }
        auto seen = written.emplace(name, s);
        DbSymbol* other = seen.first->second;
        // Declarations of one name are one object, or already apart in the
        // original (a local hiding a global).
        if (seen.second || other->identity() == s->identity() || std::strcmp(other->identifier(), id) == 0)
            continue;
        DbSymbol* prefixed = isPdbFlag(s, SYM_PREFIX) && name != id ? s : other;
        const std::string spelled(name);
        DbSymbol* named = prefixed == s ? other : s;
        std::string where = sourcePlace(prefixed->declaredInStmt());
        // A system header's line is one of the preprocessed text, which the
        // user never sees: the header is named instead.
        if (isSystemHeaderSymbol(named))
            fatal(
                "%s%sthe %s %s is written %s under the configured prefix, which is the name of the %s %s of "
                "a "
                "system header: the output would make them one; rename it",
                where.c_str(), where.empty() ? "" : ": ", symbolKindWord(prefixed), prefixed->identifier(),
                spelled.c_str(), symbolKindWord(named), named->identifier());
        std::string there = sourcePlace(named->declaredInStmt());
        fatal(
            "%s%sthe %s %s is written %s under the configured prefix, which is the name of the %s %s%s%s%s: "
            "the output would make them one; rename one of them",
            where.c_str(), where.empty() ? "" : ": ", symbolKindWord(prefixed), prefixed->identifier(),
            spelled.c_str(), symbolKindWord(named), named->identifier(), there.empty() ? "" : " (",
            there.c_str(), there.empty() ? "" : ")");
    }
}
