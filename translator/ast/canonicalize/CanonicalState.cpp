#include "translator/ast/canonicalize/CanonicalState.h"

#include <cstring>
#include <map>
#include <string>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/dbsubclasses.h"
#include "pdb/db/variants.h"
#include "pdb/classes/dbsubclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/FuncDefinition.h"
#include "translator/ast/Statement.h"
#include "translator/ast/TreeState.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/SymbolState.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/symbols/UsedNames.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"
#include "translator/ast/TranslationUnit.h"

CanonicalState::~CanonicalState() {
    for (Node* n : dropped) delete n;
}

Declaration* CanonicalState::firstStatementAfter(Declaration* d) const {
    if (!curScope || !d) return nullptr;
    for (Declaration* e = &curScope->next(*d); !e->isNull(); e = &curScope->next(*e))
        if (!e->isDecl()) return e;
    return nullptr;
}

bool CanonicalState::followsSplit() {
    if (!curScope || curScope != splitScope || !curDecl) return false;
    // C++ mixes declarations and statements: only the later declarators of
    // the same declaration wait for its split initializations.
    if (runview::options().isOption(OPT_CPLUSPLUS)) return splitDecl == curDecl;
    return firstStatementAfter(curDecl) == splitFirst;
}

namespace {

// The type without a const qualifier at its top, written by the specifier
// or by a typedef name of a qualified arithmetic type (typedef const int
// cint) or of a qualified typedef name (typedef const view_s const_view),
// which is then written as that type.
DbType* withoutConst(DbType* t) {
    DbType* own = t->maskDescriptors(~DECL_SPEC_CONST, TYPE_FOLLOW_NONE, nullptr);
    if (own != t || t->variant() != T_DERIVED_TYPE) return own;
    DbType* named = t->getTrueType(TYPE_KEEP_ALL_SPECIFIERS, TYPE_FOLLOW_TYPEDEFS, nullptr);
    if (!named || named->variant() != T_DESCRIPT ||
        !(static_cast<DbDescriptType*>(named)->modifiers() & DECL_SPEC_CONST))
        return t;
    DbType* plain = named->maskDescriptors(~(DECL_SPEC_CONST | DECL_SPEC_TYPEDEF), TYPE_FOLLOW_NONE, nullptr);
    DbType* base = plain->getTrueType(0, TYPE_FOLLOW_NONE, nullptr);
    if (!base) return t;
    if (base->variant() != T_DERIVED_TYPE) return plain;
    // A struct's tag may be missing; another typedef name is always written.
    DbSymbol* name = base->typeName();
    return name && name->variant() == TYPENAME_SYMB ? plain : t;
}

// Whether the specifier's qualifiers belong to an object d declares (a
// variable or an array's elements) and not only to what pointers point to.
bool specConstIsOwn(Declaration& d) {
    auto* r = dynamic_cast<RegularDeclaration*>(&d);
    if (!r || !r->getDeclarator(0)) return true;
    for (int i = 0; r->getDeclarator(i); i++) {
        DbType* t = r->getDeclarator(i)->getType();
        while (t && (t->variant() == T_ARRAY || t->variant() == T_DESCRIPT)) t = t->baseType();
        if (!t || t->variant() != T_POINTER) return true;
    }
    return false;
}

} // namespace

void CanonicalState::addStatement(Declaration& s, int canonicalizeFirst) {
    // A file-level static's initialization runs once, in the unit's init
    // function.
    if (!valuesAtInit && !curFunc && curDecl && (curDecl->pSpec->attributes & DECL_SPEC_STATIC)) {
        addInitStatement(s);
        return;
    }
    // The declaration is no longer initialized but assigned: a const
    // qualifier of its own would forbid the assignment. The specifier's
    // const of a pointer (const double *p) is its pointee's, which stays.
    if (curDecl && !curDecl->pSpec->isNull() && curDecl->pSpec->type && specConstIsOwn(*curDecl))
        curDecl->pSpec->type = withoutConst(curDecl->pSpec->type);
    if (valuesAtInit) {
        // In its canonical form: a float object's value is rounded as
        // its initializer's was.
        DeclarationList scratch(1);
        pushScope(scratch);
        // The init function's temporaries, also for what this statement's
        // canonical form adds in turn.
        bool outer = !initValuesWalked;
        if (outer) swapInitTemporaries();
        initValuesWalked = true;
        s.canonicalize(*this);
        initValuesWalked = !outer;
        if (outer) swapInitTemporaries();
        popScope();
        scratch.add(s);
        while (scratch.count() > 0) {
            Declaration* d = scratch.getDecl(0);
            scratch.remove(*d);
            pUnit->addValueToInitFunc(*d);
        }
        return;
    }
    bool sameRun = followsSplit();
    DeclarationList* savedScope = splitScope;
    Declaration* savedFirst = splitFirst;
    Declaration* savedLast = splitLast;

    DeclarationList scratch(LIST_OF_REFERENCES);
    if (canonicalizeFirst) {
        pushScope(scratch);
        s.canonicalize(*this);
        popScope();
    }
    scratch.add(s);
    if (!curScope) {
        initStmts.moveDeclListAfter(scratch, nullptr);
        return;
    }
    Declaration* first = &scratch.first();
    if (runview::options().isOption(OPT_CPLUSPLUS)) {
        // Right after its declaration (after those split off it before):
        // a later declaration may construct an object from the value, and
        // nothing else is split for it.
        curScope->moveDeclListAfter(scratch, sameRun ? savedLast : curDecl);
        splitScope = curScope;
        splitDecl = curDecl;
    } else if (sameRun) {
        curScope->moveDeclListAfter(scratch, savedLast);
        splitScope = savedScope;
        splitFirst = savedFirst;
    } else {
        Declaration* anchor = firstStatementAfter(curDecl);
        if (anchor)
            curScope->moveDeclListBefore(scratch, anchor);
        else
            curScope->moveDeclListAfter(scratch, nullptr);
        splitScope = curScope;
        splitFirst = first;
    }
    splitLast = &s;
}

void CanonicalState::placeAfterSplits(Declaration& d) {
    if (DoubleElement* cell = currentCell())
        curScope->removeCell(cell);
    else
        curScope->remove(d);
    curCell = nullptr;
    curScope->addDeclAfter(d, splitLast);
    splitLast = &d;
}

void CanonicalState::placeAfterEarlier(Declaration& d) {
    if (followsSplit()) {
        d.origin = sourceStmt();
        curScope->addDeclAfter(d, splitLast);
        splitLast = &d;
    } else {
        addSucc(d);
    }
}

void CanonicalState::addInitStatement(Declaration& s) { pUnit->addToInitFunc(s); }

void CanonicalState::swapInitTemporaries() {
    DeclarationList decls(LIST_OF_REFERENCES);
    decls.moveDeclListAfter(tempDecls, nullptr);
    tempDecls.moveDeclListAfter(initTemps, nullptr);
    initTemps.moveDeclListAfter(decls, nullptr);
    OXRDList counters(LIST_OF_REFERENCES);
    counters.moveListAfter(tempCounters, nullptr);
    tempCounters.moveListAfter(initTempCounters, nullptr);
    initTempCounters.moveListAfter(counters, nullptr);
}

void CanonicalState::placeInitTemporaries() {
    if (initTemps.count() == 0 || !pUnit->pinitFunc) return;
    DeclarationList& body = *pUnit->pinitFunc->body;
    if (body.count() > 0)
        body.moveDeclListBefore(initTemps, &body.first());
    else
        body.moveDeclListAfter(initTemps, nullptr);
}

void CanonicalState::leaveFunc() {
    VisitState::leaveFunc();
    splitScope = nullptr;
    splitFirst = splitLast = splitDecl = nullptr;
}

namespace {

// Whether a symbol of any file of the project, or a macro the output
// defines, is named `name`.
bool nameTaken(const std::string& name) {
    DbClassesState& c = DbClassesState::ofRun();
    if (UsedNames::isMacro(name)) return true;
    if (!c.CurrentProject) return false;
    for (int i = 0; i < c.CurrentProject->numberOfFiles(); i++) {
        DbFile* f = c.CurrentProject->file(i);
        for (DbSymbol* s = f ? f->firstSymbol() : nullptr; s; s = s->nextInFile()) {
            const char* id = getPdbSymbolIdentifier(s);
            if (id && name == id) return true;
        }
    }
    return false;
}

// Per library function used as a value, the name of its wrapper in every
// unit of the run.
std::map<std::string, std::string>& wrapperNames() { return TreeState::ofRun().wrapperNames; }

} // namespace

DbSymbol* CanonicalState::functionValue(DbSymbol* f) {
    for (const FunctionValue& v : functionValues)
        if (v.function == f) return v.wrapper;
    const char* fname = getPdbSymbolIdentifier(f);
    std::string place = sourcePlace(*this);
    const char* at = place.empty() ? "" : ": ";
    // The parameters are passed on as they come: only arithmetic ones,
    // which the procedure form takes as values, can be.
    DbFunctionSymb* fs = isDbFunctionSymb(f);
    int n = fs ? fs->paramListLength() : 0;
    auto* params = new DeclarationList(LIST_OWNS_ELEMENTS);
    auto* args = new ListExpression(LIST_OWNS_ELEMENTS);
    for (int i = 0; i < n; i++) {
        DbSymbol* p = fs->param(i);
        DbType* t = p ? p->type() : nullptr;
        DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
        if (u && u->variant() == T_VOID && n == 1) break;
        bool arithmetic = u &&
            (isPdbFloat(u, 0) || u->variant() == T_INT || u->variant() == T_CHAR || u->variant() == T_ENUM);
        if (!arithmetic || (p->identifier() && std::strcmp(p->identifier(), "...") == 0))
            fatal(
                "%s%s%s is used as a function value, and tavo cannot pass it on with its "
                "derivatives: its parameter %d is not a number",
                place.c_str(), at, fname, i + 1);
        std::string pn = "a" + std::to_string(i);
        DbSymbol* ps = buildSymbol(OXRString(pn.c_str()), VARIABLE_SYMB, t);
        params->add(*new VarDeclaration(*new DeclSpec(t, 0), *new Declarator(ps, Expression::nil)));
        args->addLastExpr(*new VarExpression(ps));
    }
    if (n == 0)
        fatal(
            "%s%s%s is used as a function value, and tavo cannot pass it on with its "
            "derivatives: it is declared without parameters",
            place.c_str(), at, fname);
    if (!StateManager::isIntrinsicName(OXRString(fname)) &&
        !StateManager::isInactiveFuncName(OXRString(fname)) && curDecl)
        warning(*curDecl,
                "%s%s%s used as a function value: its derivative is taken as zero; %s to silence this",
                place.c_str(), at, fname,
                hasDerivativeRule(fname)
                    ? "list it under INTRINSIC_FUNCTIONS, or under INACTIVE_FUNCTIONS"
                    : "tavo has no derivative rule for it: write it in C in the program, or list it under "
                      "INACTIVE_FUNCTIONS");

    // One function for the whole program, as the library function is: every
    // unit names it alike and defines it as the one definition (the header's
    // AD_ONE_DEFINITION), so that pointers to it from any unit compare equal.
    std::string base = std::string(fname) + "_value";
    std::string& name = wrapperNames()[fname];
    if (name.empty()) {
        name = base;
        // A unit translated alone cannot know the name another unit's
        // wrapper took instead.
        if (nameTaken(name) && runview::options().isOption(OPT_NO_SPECIAL_FUNCS))
            fatal(
                "%s%s%s is used as a function value, and its wrapper, which every unit translated "
                "with -t names %s, would meet a name of the program: rename that one",
                place.c_str(), at, fname, base.c_str());
        for (int k = 1; nameTaken(name); k++) name = base + "_" + std::to_string(k);
    }
    DbSymbol* w = buildSymbol(OXRString(name.c_str()), FUNCTION_SYMB, f->type());
    auto* callee = new VarExpression(f);
    auto* call = new CallExpression(*callee, *args, nullptr);
    auto* body = new DeclarationList(LIST_OWNS_ELEMENTS);
    body->add(*new ReturnStatement(*call));
    DbType* result = call->getType(0);
    auto* decl = new Declarator(*new FuncExpression(w, *params), Expression::nil);
    auto* def = new FuncDefinition(*new DeclSpec(result, 0), *decl, *body);
    Declaration* before = curFunc ? static_cast<Declaration*>(curFunc) : curDecl;
    functionValues.push_back({f, w, def, before});
    return w;
}

namespace {

// Whether the library's function can be given a parameter of type t as it
// comes: a number, or a pointer to integers or characters (frexp's int *,
// nan's const char *); never floating data, which it would read or write
// as plain numbers.
bool forwardableParam(DbType* t) {
    DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    if (!u) return false;
    auto number = [](DbType* v) {
        return isPdbFloat(v, 0) || v->variant() == T_INT || v->variant() == T_CHAR || v->variant() == T_ENUM;
    };
    if (number(u)) return true;
    if (u->variant() != T_POINTER) return false;
    DbType* b = u->baseType();
    b = b ? b->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    return b && (b->variant() == T_INT || b->variant() == T_CHAR);
}

} // namespace

void CanonicalState::forwardFunction(DbSymbol* f) {
    const auto& forwarded = SymbolState::ofRun().forwardedFunctions;
    if (!f || forwarded.empty()) return;
    auto at = forwarded.find(f->identity());
    if (at == forwarded.end()) return;
    if (!forwardedMade.insert(f).second) return;
    const char* fname = getPdbSymbolIdentifier(f);
    std::string place = sourcePlace(at->second);
    DbFunctionSymb* fs = isDbFunctionSymb(f);
    int n = fs ? fs->paramListLength() : 0;
    auto refuse = [&](const std::string& why) {
        fatal(
            "%s%sunder -t %s, which this unit declares itself and does not define, is called by its "
            "prefixed name, which the unit defines as a call of the C library's %s for the case that no "
            "unit of the program defines it; tavo cannot write that call: %s. Declare %s through its system "
            "header (the library's is then called), or translate the program in one run",
            place.c_str(), place.empty() ? "" : ": ", fname, fname, why.c_str(), fname);
    };
    auto* params = new DeclarationList(LIST_OWNS_ELEMENTS);
    auto* args = new ListExpression(LIST_OWNS_ELEMENTS);
    int count = 0;
    for (int i = 0; i < n; i++) {
        DbSymbol* p = fs->param(i);
        DbType* t = p ? p->type() : nullptr;
        DbType* u = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
        if (u && u->variant() == T_VOID && n == 1) break;
        if (p && p->identifier() && std::strcmp(p->identifier(), "...") == 0)
            refuse("it takes a variable number of arguments");
        if (!forwardableParam(t))
            refuse("its parameter " + std::to_string(i + 1) +
                   " is neither a number nor a pointer to integers");
        std::string pn = "a" + std::to_string(i);
        DbSymbol* ps = buildSymbol(OXRString(pn.c_str()), VARIABLE_SYMB, t);
        if (u->variant() == T_POINTER)
            params->add(*new VarDeclaration(
                *new DeclSpec(u->baseType(), 0),
                *new Declarator(*new DerefExpression(*new VarExpression(ps)), Expression::nil)));
        else
            params->add(*new VarDeclaration(*new DeclSpec(t, 0), *new Declarator(ps, Expression::nil)));
        args->addLastExpr(*new VarExpression(ps));
        count++;
    }
    if (count == 0 && n == 0) refuse("it is declared without parameters");
    // The library's function, under the same name but never the program's.
    DbSymbol* library = buildSymbol(OXRString(fname), FUNCTION_SYMB, f->type());
    SymbolState::ofRun().libraryFunctions.insert(library->identity());
    // Only an intrinsic is forwarded: the call carries its derivative rule.
    setPdbFlag(library, SYM_INACTIVE | SYM_SYSTEM_HEADER | SYM_INTRINSIC);
    auto* call = new CallExpression(*new VarExpression(library), *args, nullptr);
    auto* body = new DeclarationList(LIST_OWNS_ELEMENTS);
    DbType* result = call->getType(0);
    if (Type::isType(result, T_VOID))
        body->add(*new ExpressionStatement(*call));
    else
        body->add(*new ReturnStatement(*call));
    auto* decl = new Declarator(*new FuncExpression(f, *params), Expression::nil);
    auto* def = new FuncDefinition(*new DeclSpec(result, 0), *decl, *body);
    // Messages about it name the unit's declaration.
    def->origin = at->second;
    forwarders.push_back(def);
}

void CanonicalState::placeFunctionValues() {
    // Made while these are canonicalized, a wrapper makes none itself.
    std::vector<FunctionValue> made;
    made.swap(functionValues);
    pushScope(*pUnit);
    // Puts def into the unit (before `before`, else at its end),
    // canonicalizes it and marks it with the header's macro.
    auto place = [this](Declaration* def, Declaration* before, const char* macro) {
        if (before)
            pUnit->addDeclBefore(*def, before);
        else
            pUnit->add(*def);
        setCurDecl(*def);
        Declaration* r = def->canonicalize(*this);
        if (r != def) pUnit->replace(r, *def);
        pUnit->addDeclBefore(*new StringDeclaration(OXRString(macro)), r);
    };
    for (FunctionValue& v : made)
        place(v.definition, v.before && pUnit->contains(*v.before) ? v.before : nullptr, "AD_ONE_DEFINITION");
    // A definition of the program's own in another unit replaces these at
    // the link.
    std::vector<Declaration*> forwarded;
    forwarded.swap(forwarders);
    for (Declaration* def : forwarded) place(def, nullptr, "AD_WEAK_DEFINITION");
    popScope();
}
