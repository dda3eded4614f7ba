#include "translator/ast/ExpressionStatement.h"

#include "translator/ast/Expression.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/ListExpression.h"

// Only an assignment or a call standing alone is differentiated, so a comma
// list becomes one statement per element, in order: this one keeps the last.
Declaration* ExpressionStatement::canonicalize(CanonicalState& cs) {
    Expression* e = discardValue(cs, expr);
    expr = e->canonicalize(cs, 0, nullptr);
    // A conditional whose branches became an if statement leaves a
    // constant that nothing reads: the statement is then empty.
    if (e->isA() == ISA_IF_EXPRESSION && expr->isA() == ISA_CONST_EXPRESSION) {
        releaseTree(*expr);
        expr = &Expression::nil;
    }
    return this;
}
