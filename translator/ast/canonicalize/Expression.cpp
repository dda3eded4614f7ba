#include "translator/ast/Expression.h"

#include "pdb/db/variants.h"

#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/symbols/Type.h"

Expression* Expression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    if ((flags & CANON_VALUE_USED) && isSideEffect()) return pull(cs, nullptr);
    return this;
}

// The variable node goes into the hoisted assignment; the parent gets a
// fresh copy, so no node stands in two places of the tree.
Expression* Expression::pull(CanonicalState& cs, Expression* target) {
    Expression* var = target ? target : cs.tempVar(getType(0), "var", -1, 0);
    auto* stmt = new ExpressionStatement(*new AssignExpression(*var, *this));
    cs.addPred(*stmt);
    return static_cast<Expression*>(var->copy());
}

Expression* Expression::pullRounded(CanonicalState& cs) {
    return Expression::pull(cs, cs.tempVar(getSimpleType(T_FLOAT), "var", -1, 0));
}

Expression* Expression::pullNonLvalue(CanonicalState& cs) { return isLvalue() ? this : pull(cs, nullptr); }
