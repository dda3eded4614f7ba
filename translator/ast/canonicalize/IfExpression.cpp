#include "translator/ast/expr/IfExpression.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"

// The value is not used: the if statement did all there is to do, and a
// constant stands where the conditional was.
static Expression* inactiveZero() {
    auto* zero = new ConstExpression(0);
    zero->setInactive();
    return zero;
}

static bool isFunctionOrNull(Expression* e) {
    if (e->isFunctionDesignator()) return true;
    while (e->isA() == ISA_CAST_EXPRESSION) e = static_cast<CastExpression*>(e)->operand;
    return e->isA() == ISA_CONST_EXPRESSION;
}

// The condition is always evaluated for its value. An active conditional
// becomes an if statement over a temporary; an inactive one stays, unless
// its branches hoist statements, which must then run under the condition.
Expression* IfExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    cond = canonicalizeOperand(cs, cond, flags | CANON_VALUE_USED);
    // k ? f : g chooses a function, no floating value.
    if (!isFunctionDesignator() && (isActive() || thenExpr->isActive() || elseExpr->isActive())) {
        Expression* r = convertToCode(cs, nullptr, nullptr, flags & CANON_VALUE_USED);
        cs.dropNode(*this);
        return r ? r : inactiveZero();
    }

    // k ? sq : NULL: a function or a null pointer on each side, which C
    // takes as they stand (a temporary would need the function's type).
    // A library function named there still goes as its wrapper, as it does
    // anywhere else its value is taken.
    if (isFunctionDesignator() && isFunctionOrNull(thenExpr) && isFunctionOrNull(elseExpr)) {
        if (thenExpr->isA() == ISA_VAR_EXPRESSION)
            thenExpr = thenExpr->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
        if (elseExpr->isA() == ISA_VAR_EXPRESSION)
            elseExpr = elseExpr->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
        return this;
    }

    auto* thenPre = new DeclarationList(LIST_OWNS_ELEMENTS);
    cs.pushScope(*thenPre);
    thenExpr = thenExpr->canonicalize(cs, flags, nullptr);
    cs.popScope();
    auto* elsePre = new DeclarationList(LIST_OWNS_ELEMENTS);
    cs.pushScope(*elsePre);
    elseExpr = elseExpr->canonicalize(cs, flags, nullptr);
    cs.popScope();
    if (thenPre->count() == 0 && elsePre->count() == 0) {
        delete thenPre;
        delete elsePre;
        return this;
    }
    Expression* r = convertToCode(cs, thenPre, elsePre, flags & CANON_VALUE_USED);
    cs.dropNode(*this);
    return r ? r : inactiveZero();
}

// The branches are assigned to a temporary made here, never through a
// branch's own pull: an assignment branch would otherwise make its left
// side the temporary, and the other branch would overwrite it.
Expression* IfExpression::convertToCode(CanonicalState& cs, DeclarationList* thenPre,
                                        DeclarationList* elsePre, int valueUsed) {
    int canonical = thenPre != nullptr;
    DeclarationList* thenPart = thenPre ? thenPre : new DeclarationList(LIST_OWNS_ELEMENTS);
    DeclarationList* elsePart = elsePre ? elsePre : new DeclarationList(LIST_OWNS_ELEMENTS);
    Expression* result = nullptr;
    if (valueUsed) {
        int inactive = !isActive() && isFloat();
        Expression* t = cs.tempVar(getType(0), "var", -1, inactive);
        thenPart->add(*new ExpressionStatement(*new AssignExpression(*t, *thenExpr)));
        elsePart->add(*new ExpressionStatement(*new AssignExpression(copyExpr(*t), *elseExpr)));
        result = &copyExpr(*t);
    } else {
        thenPart->add(*new ExpressionStatement(*thenExpr));
        elsePart->add(*new ExpressionStatement(*elseExpr));
    }
    auto* stmt = new IfStatement(*cond, *thenPart, *elsePart);
    // Branches not yet canonicalized are canonicalized in their own lists,
    // so what they hoist or convert stays under the condition.
    if (!canonical) stmt->canonicalize(cs);
    cs.addPred(*stmt);
    return result;
}
