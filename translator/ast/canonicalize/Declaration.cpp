#include "translator/ast/Declaration.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/FuncExpression.h"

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
// user's own prototype of a library or intrinsic function).
static bool keepsPlainForm(Declarator& d) {
    return d.pExpr && d.pExpr->isA() == ISA_FUNC_EXPRESSION && d.pExpr->isInactive();
}

Declaration* VarDeclaration::canonicalize(CanonicalState& cs) {
    OXRDListIterator it(pDeclarators->declarators);
    while (it) {
        auto* d = static_cast<Declarator*>(it++);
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
