#include "translator/ast/Declaration.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"
#include "translator/ast/TranslationUnit.h"

Declaration* Declaration::canonicalize(CanonicalState&) { return this; }

// Whether canonicalizing d turned an active function declarator into a
// procedure (its result moved into a parameter).
static bool resultMoved(Declarator& d, DbType* old) {
    if (d.pExpr && d.pExpr->isA() == ISA_FUNC_EXPRESSION)
        return static_cast<FuncExpression*>(d.pExpr)->isProcConverted() != 0;
    DbType* now = d.getBaseType();
    return old && now && now->variant() != old->variant();
}

// Whether d declares a function that keeps its plain floating types (a
// user's own prototype of a library or intrinsic function), or a variable
// or type name the init file lists as inactive (INACTIVE_VARIABLES,
// INACTIVE_TYPES), which every use reads as a plain value.
static bool keepsPlainForm(Declarator& d) {
    if (!d.pExpr) return false;
    if (d.pExpr->isA() == ISA_FUNC_EXPRESSION) return d.pExpr->isInactive();
    DbSymbol* s = d.getSymbol();
    return s && (s->variant() == VARIABLE_SYMB || s->variant() == TYPENAME_SYMB) &&
        (getPdbFlags(s) & SYM_INACTIVE);
}

// Whether the unit declares one of d's variables extern somewhere.
static bool declaredExtern(TranslationUnit& unit, RegularDeclaration& d) {
    for (int i = 0; i < unit.count(); i++) {
        auto* e = dynamic_cast<RegularDeclaration*>(unit.getDecl(i));
        if (!e || !(e->pSpec->attributes & DECL_SPEC_EXTERN)) continue;
        for (int k = 0; e->getDeclarator(k); k++)
            for (int j = 0; d.getDeclarator(j); j++)
                if (e->getDeclarator(k)->getSymbol() == d.getDeclarator(j)->getSymbol()) return true;
    }
    return false;
}

// Whether t is const itself (const double, double *const; not a pointer to
// const).
static bool constAtTop(DbType* t) {
    if (t && t->variant() == T_POINTER) return t->qualifiers() & DECL_SPEC_CONST;
    return t && t->maskDescriptors(~DECL_SPEC_CONST, TYPE_FOLLOW_NONE, nullptr) != t;
}

// A file-level const variable of C++ is local to its unit. The active type
// drops the const, and with it that linkage, so two units that each define
// their own k would clash: such a variable is written static. Only when
// every variable of the declaration is const: static would take the
// others' linkage away.
static void keepUnitLinkage(CanonicalState& cs, VarDeclaration& d) {
    if (cs.curFunc || !runview::options().isOption(OPT_CPLUSPLUS)) return;
    if (d.pSpec->attributes & (DECL_SPEC_EXTERN | DECL_SPEC_STATIC)) return;
    // A typedef of a const type declares no variable.
    if (Type::isTypedef(d.getBaseType())) return;
    if (!d.getDeclarator(0)) return;
    for (int i = 0; d.getDeclarator(i); i++)
        if (!constAtTop(d.getDeclarator(i)->getType())) return;
    if (cs.pUnit && declaredExtern(*cs.pUnit, d)) return;
    d.pSpec->attributes |= DECL_SPEC_STATIC;
}

// Whether n reads a variable or calls a function anywhere in it.
static bool readsSomething(Node& n) {
    return n.anyInTree(
        [](Node& c) { return c.isA() == ISA_VAR_EXPRESSION || c.isA() == ISA_CALL_EXPRESSION; });
}

// Whether an array size in d's declarators is computed when the
// declaration is reached (double v[n], double (*p)[n]).
static bool hasVariableSize(Node& n) {
    return n.anyInTree([](Node& c) {
        return c.isA() == ISA_ARRAY_EXPRESSION &&
            readsSomething(*static_cast<ArrayExpression&>(c).subscripts);
    });
}

static bool declaresVariableSize(VarDeclaration& d) {
    for (int i = 0; d.getDeclarator(i); i++) {
        Declarator* dr = d.getDeclarator(i);
        if (dr->pExpr && hasVariableSize(*dr->pExpr)) return true;
    }
    return false;
}

// Whether an object of type t is const itself or holds a const member
// (struct { double *const p; } w = {...}): its initializer cannot become
// assignments.
static bool constObject(DbType* t) { return constAtTop(t) || holdsConstMembers(t); }

// Whether a declarator of d that is not an active variable is const
// itself or holds a const member, and initialized (double *const q = &a[0]; const int n = 2;): its
// initializer cannot become an assignment.
static bool initializesConst(VarDeclaration& d) {
    for (int i = 0; d.getDeclarator(i); i++) {
        Declarator* dr = d.getDeclarator(i);
        if (!dr->pInit || dr->pInit->isNull() || !constObject(dr->getType())) continue;
        Expression* var = dr->pExpr ? dr->pExpr->findVar() : nullptr;
        if (var && var == dr->pExpr && dr->isActive()) continue;
        return true;
    }
    return false;
}

// Whether d, a later declarator of decl in a function, is const itself
// and initialized by what must wait for the declarators before it (an
// initialization split off them, or statements its own initializer needs
// that read them): it cannot become an assignment, so it keeps its
// initializer and its const in a declaration of its own placed after them.
static bool constMustWait(CanonicalState& cs, VarDeclaration& decl, Declarator& d) {
    if (!cs.curFunc || (decl.pSpec->attributes & DECL_SPEC_STATIC) || decl.getDeclarator(0) == &d)
        return false;
    if (!d.pInit || d.pInit->isNull() || !constObject(d.getType())) return false;
    Expression* var = d.pExpr ? d.pExpr->findVar() : nullptr;
    if (var && var == d.pExpr && d.isActive()) return false;
    return cs.followsSplit() || d.initWaitsForEarlier(&decl);
}

// Whether the declarator is a pointer (double *p, double *const p).
static bool declaresPointer(Declarator& d) { return d.pExpr && d.pExpr->isA() == ISA_DEREF_EXPRESSION; }

// Whether d, a later declarator of decl in a function, is a pointer where
// the first is not, or the reverse, under a const floating specifier: the
// active type keeps a pointee's const only when every declarator of its
// declaration points to it, so the rest goes into a declaration of its own.
static bool pointeeConstSplits(CanonicalState& cs, VarDeclaration& decl, Declarator& d) {
    Declarator* first = decl.getDeclarator(0);
    if (!cs.curFunc || !first || first == &d || declaresPointer(*first) == declaresPointer(d)) return false;
    DbType* fund = getPdbFundType(decl.pSpec->type, 1);
    return Type::isType(fund, T_DESCRIPT) && (fund->modifiers() & DECL_SPEC_CONST) &&
        isPdbActive(decl.pSpec->type, 1);
}

Declaration* VarDeclaration::canonicalize(CanonicalState& cs) {
    // The size may read a variable whose initialization was split off:
    // the declaration waits for it, as it does in the source. So does a
    // const initialized one, which keeps its initializer and its const.
    if (cs.curFunc && !runview::options().isOption(OPT_CPLUSPLUS) && cs.followsSplit() &&
        (declaresVariableSize(*this) || initializesConst(*this))) {
        cs.placeAfterSplits(*this);
        return this;
    }
    keepUnitLinkage(cs, *this);
    OXRDListIterator it(pDeclarators->declarators);
    while (it) {
        auto* d = static_cast<Declarator*>(it++);
        if (constMustWait(cs, *this, *d) || pointeeConstSplits(cs, *this, *d)) {
            auto* rest = new VarDeclaration(*static_cast<DeclSpec*>(pSpec->copy()), *d);
            pDeclarators->remove(*d);
            while (it) {
                auto* e = static_cast<Declarator*>(it++);
                pDeclarators->remove(*e);
                rest->pDeclarators->add(*e);
            }
            // The walk has passed the place: the rest is canonicalized here.
            DoubleElement* cell = cs.curCell;
            cs.placeAfterEarlier(*rest);
            cs.setCurDecl(*rest);
            Declaration* r = rest->canonicalize(cs);
            if (r != rest) internalError("a declaration split off another was replaced");
            cs.setCurDecl(*this, cell);
            break;
        }
        DbType* old = d->getBaseType();
        d->canonicalize(cs);
        if (keepsPlainForm(*d)) {
            // The specifier must stay as the header has it: double erf(double),
            // not the active type, which would clash with the header.
            if (pDeclarators->count() > 1) {
                auto* split = new VarDeclaration(*static_cast<DeclSpec*>(pSpec->copy()), *d);
                split->setInactive();
                pDeclarators->remove(*d);
                cs.addSucc(*split);
            } else {
                setInactive();
            }
            continue;
        }
        if (!old || !resultMoved(*d, old)) continue;
        if (pDeclarators->count() > 1) {
            auto* split = new VarDeclaration(*static_cast<DeclSpec*>(pSpec->copy()), *d);
            split->setBaseType(d->getType());
            pDeclarators->remove(*d);
            cs.addSucc(*split);
        } else {
            setBaseType(d->getBaseType());
        }
    }
    return this;
}

Declaration* CompoundTypeDeclaration::canonicalize(CanonicalState& cs) {
    pMembers->canonicalize(cs);
    // The variables declared with the type are initialized as any others.
    OXRDListIterator it(pDeclarators->declarators);
    while (it) static_cast<Declarator*>(it++)->canonicalize(cs);
    return this;
}

Declaration* ExternLanguageDeclaration::canonicalize(CanonicalState& cs) {
    pBody->canonicalize(cs);
    return this;
}
