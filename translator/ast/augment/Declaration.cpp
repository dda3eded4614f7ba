#include "translator/ast/Declaration.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "pdb/classes/dbclasses.h"
#include "pdb/db/db.h"
#include "pdb/db/variants.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"

int Declaration::augment(AugmentState&) { return 0; }

static bool isVarOrArray(Expression* e) {
    return e && (e->isA() == ISA_VAR_EXPRESSION || e->isA() == ISA_ARRAY_EXPRESSION);
}

void RegularDeclaration::markConstPointee() {
    if (pSpec->isNull() || !pDeclarators->count()) return;
    DbType* fund = getPdbFundType(getBaseType(), 1);
    if (!Type::isType(fund, T_DESCRIPT) || !(TYPE_DECL_BITS(fund->record()) & DECL_SPEC_CONST) ||
        !isPdbActive(getBaseType(), 1))
        return;
    for (int i = 0; i < pDeclarators->count(); i++) {
        Expression* e = pDeclarators->getDecl(i)->pExpr;
        if (!e) return;
        if (e->isA() == ISA_DEREF_EXPRESSION) continue;
        // A parameter passed by address under -j is written as a pointer
        // but was declared as a value.
        if (e->isA() != ISA_ADDRESS_EXPRESSION) return;
        Expression* v = static_cast<AddressExpression*>(e)->operand;
        if (v->isA() == ISA_VAR_EXPRESSION &&
            isPdbFlag(static_cast<VarExpression*>(v)->getSymbol(), SYM_BY_REFERENCE))
            return;
    }
    pSpec->constPointee = true;
}

int RegularDeclaration::augment(AugmentState& as) {
    markConstPointee();
    int active = isActive();
    // Only a declaration whose own type is floating takes the active type;
    // a variable of a struct with active members keeps its struct type.
    bool floating = active && isPdbActive(getBaseType(), 1);
    // A static local's derivative must outlive the call, as its value does.
    bool lasting = floating && as.curFunc && (pSpec->attributes & DECL_SPEC_STATIC);
    OXRDList statics(1);
    OXRDListIterator it(pDeclarators->declarators);
    while (it) {
        auto* d = static_cast<Declarator*>(it++);
        if (active && isVarOrArray(d->pExpr) && d->pExpr->isActive()) {
            if (lasting)
                statics.add(d->pExpr);
            else
                as.addActiveVar(*d->pExpr);
        }
        d->augment(as);
    }
    if (floating) setBaseType(Type::getActiveType());
    if (lasting && !as.moveStaticLocal(*this, statics)) {
        OXRDListIterator v(statics);
        while (v) as.addActiveVar(*static_cast<Expression*>(v++));
    }
    return 0;
}

// Each declaration of list (only its function definitions when
// functionsOnly) augmented as one of the file is; the walk then goes on
// from owner.
static void augmentEach(DeclarationList& list, AugmentState& as, bool functionsOnly, Declaration& owner) {
    OXRDListIterator it(list.decls);
    while (it) {
        auto* d = static_cast<Declaration*>(it++);
        if (functionsOnly && d->isA() != ISA_FUNC_DEFINITION) continue;
        as.setCurDecl(*d);
        d->augment(as);
    }
    as.setCurDecl(owner);
}

int CompoundTypeDeclaration::augment(AugmentState& as) {
    RegularDeclaration::augment(as);
    // The data members take the active type with the type itself; only the
    // member functions have statements to differentiate.
    augmentEach(*pMembers, as, true, *this);
    return 0;
}

int ExternLanguageDeclaration::augment(AugmentState& as) {
    augmentEach(*pBody, as, false, *this);
    return 0;
}
