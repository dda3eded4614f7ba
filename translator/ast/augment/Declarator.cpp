/*
 * Readies one declarator for differentiation: a function declarator's active parameters take the
 * active type, and a variable or array yields the expression that stands for its derivative
 * object. RegularDeclaration::augment asks derivObject() for that expression before it calls
 * augment() on the same declarator. The base type of the declaration itself is changed there, not
 * here.
 */
#include "translator/ast/Declarator.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"
#include "translator/ast/augment/AugmentState.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/driver/StateManager.h"

void Declarator::markConstParams() {
    if (!pExpr || pExpr->isA() != ISA_FUNC_EXPRESSION) return;
    auto* f = static_cast<FuncExpression*>(pExpr);
    if (!f->pParams || f->pParams->isNull()) return;
    OXRDListIterator it(f->pParams->decls);
    while (it)
        if (auto* r = dynamic_cast<RegularDeclaration*>(static_cast<Declaration*>(it++)))
            r->markConstPointee(true);
}

void Declarator::augment(AugmentState& as) {
    // A variable listed as inactive keeps its list as written.
    bool listedInactive = getSymbol() && (getPdbFlags(getSymbol()) & SYM_INACTIVE);
    if (!pInit->isNull() && pInit->isA() == ISA_INIT_LIST_EXPRESSION && !listedInactive) pInit->augment(as);
    if (!pExpr || pExpr->isA() != ISA_FUNC_EXPRESSION || pExpr->isInactive()) return;
    auto* f = static_cast<FuncExpression*>(pExpr);
    if (!f->pParams || f->pParams->isNull()) return;
    // Has to run before the loop below: the const marking tests each parameter's declared type,
    // which setBaseType() replaces.
    markConstParams();
    OXRDListIterator it(f->pParams->decls);
    while (it) {
        auto* p = static_cast<Declaration*>(it++);
        DbType* b = p->getBaseType();
        // Only the base type is swapped, so a parameter double *x keeps its '*' in the declarator.
        if (isPdbActive(b, 1) && !isPdbFunctionType(b)) p->setBaseType(Type::getActiveType());
    }
}

// Gives the variable itself for a scalar, an array expression over it for an array, and null where
// no derivative object is due, as for the declarator *p, which is no plain variable.
Expression* Declarator::derivObject() {
    Expression* e = pExpr;
    bool array = false;
    while (e && e->isA() == ISA_ARRAY_EXPRESSION) {
        array = true;
        e = static_cast<ArrayExpression*>(e)->base;
    }
    if (!e || e->isA() != ISA_VAR_EXPRESSION || e->isInactive()) return nullptr;
    DbSymbol* s = static_cast<VarExpression*>(e)->getSymbol();
    const char* name = s ? getPdbSymbolIdentifier(s) : nullptr;
    if (!name || !*name) return nullptr;
    // Peels array layers off the type, including those a typedef name hides: double a[2][3] takes
    // two passes to reach double, with array set.
    for (DbType* t = s->type(); t;) {
        DbType* u = t->getTrueType(0, TYPE_FOLLOW_TYPEDEFS, StateManager::isNoFollowTypeName);
        // A function (a parameter of a typedef name of a function type)
        // has no derivative, whatever its result.
        if (!u || u->variant() == T_FUNCTION) return nullptr;
        if (u->variant() != T_ARRAY) {
            if (!isPdbActive(u, 1)) return nullptr;
            if (!array) return e;
            // A repeated call returns the node made the first time.
            for (Expression* a : derivArrays)
                if (static_cast<ArrayExpression*>(a)->base == e) return a;
            derivArrays.push_back(new ArrayExpression(*e, Expression::nil, nullptr));
            return derivArrays.back();
        }
        array = true;
        t = u->baseType();
    }
    return nullptr;
}
