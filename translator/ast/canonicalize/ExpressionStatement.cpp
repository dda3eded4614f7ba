#include "translator/ast/ExpressionStatement.h"

#include "translator/ast/Expression.h"
#include "translator/ast/VisitState.h"

Declaration* ExpressionStatement::canonicalize(CanonicalState& cs) {
    expr = expr->canonicalize(cs, 0, nullptr);
    return this;
}
