#include "translator/ast/expr/ListExpression.h"

#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/VisitState.h"

Expression* ListExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    ListExpressionIterator it(*this);
    while (it) {
        Expression* e = it++;
        replace(*e->canonicalize(cs, flags, target), *e);
    }
    return this;
}

// Only the last element's value is used; the others run before it, which
// is what statements placed before the current statement do.
Expression* lowerComma(Expression* e, CanonicalState& cs) {
    if (e->isA() != ISA_LIST_EXPRESSION) return e;
    auto* l = static_cast<ListExpression*>(e);
    if (l->separator != ',' || l->getCount() < 2) return e;
    while (l->getCount() > 1) {
        Expression& first = l->detachHead();
        if (first.buildUnionFlags() & (1 << UNION_SIDE_EFFECT))
            cs.addPred(*new ExpressionStatement(first));
    }
    return &l->detachHead();
}
