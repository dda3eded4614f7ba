#include "translator/ast/expr/IfExpression.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/Type.h"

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

// Whether the else branch e of a conditional converted to code is itself one
// that converts (the next arm of a chain k1 ? a : k2 ? b : c), whose arms can
// go into the same temporary: its value converts to the outer type as its
// arms' values do (a float chain, or a double one, inside its own type).
static IfExpression* chainedArm(Expression* e, Expression* outer) {
    if (e->isA() != ISA_IF_EXPRESSION) return nullptr;
    auto* arm = static_cast<IfExpression*>(e);
    if (arm->isFunctionDesignator() ||
        !(arm->isActive() || arm->thenExpr->isActive() || arm->elseExpr->isActive()))
        return nullptr;
    DbType* a = arm->getType(0);
    DbType* b = outer->getType(0);
    if (!isFloatingResultType(a) || !isFloatingResultType(b) || isPdbSingleFloat(a) != isPdbSingleFloat(b))
        return nullptr;
    return arm;
}

// The branches are assigned to a temporary made here, never through a
// branch's own pull: an assignment branch would otherwise make its left
// side the temporary, and the other branch would overwrite it. A chain
// k1 ? a : k2 ? b : c becomes one flat else-if chain over one temporary,
// not an if nested two braces deeper for each arm.
Expression* IfExpression::convertToCode(CanonicalState& cs, DeclarationList* thenPre,
                                        DeclarationList* elsePre, int valueUsed) {
    int canonical = thenPre != nullptr;
    Expression* t = nullptr;
    if (valueUsed) {
        int inactive = !isActive() && isFloat();
        t = cs.tempVar(getType(0), "var", -1, inactive);
    }
    // The branch e of the arm as a statement of list.
    auto branch = [&](DeclarationList& list, Expression& e) {
        if (t)
            list.add(*new ExpressionStatement(*new AssignExpression(copyExpr(*t), e)));
        else
            list.add(*new ExpressionStatement(e));
    };
    IfStatement* stmt = nullptr;
    DeclarationList* into = nullptr;
    IfExpression* arm = this;
    while (arm) {
        DeclarationList* thenPart = thenPre ? thenPre : new DeclarationList(LIST_OWNS_ELEMENTS);
        DeclarationList* elsePart = elsePre ? elsePre : new DeclarationList(LIST_OWNS_ELEMENTS);
        thenPre = elsePre = nullptr;
        branch(*thenPart, *arm->thenExpr);
        // Hoisted branches were canonicalized already: they stay as they are.
        IfExpression* next = canonical ? nullptr : chainedArm(arm->elseExpr, this);
        if (!next) branch(*elsePart, *arm->elseExpr);
        auto* s = new IfStatement(*arm->cond, *thenPart, *elsePart);
        if (into)
            into->add(*s);
        else
            stmt = s;
        // The parts of a chained arm went into the statements; the node
        // itself goes.
        if (arm != this) cs.dropNode(*arm);
        into = elsePart;
        arm = next;
    }
    // Branches not yet canonicalized are canonicalized in their own lists,
    // so what they hoist or convert stays under the condition.
    if (!canonical) stmt->canonicalize(cs);
    cs.addPred(*stmt);
    // The temporary itself stands for the value; the statements hold copies.
    return t;
}
