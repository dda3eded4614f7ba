#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/canonicalize/CanonicalState.h"

// Base and subscripts are evaluated for their values. Hoisting their side
// effects here makes them run once even where the access is later copied
// (the rewriting of a[i++] += x, the statements of a module result).
Expression* ArrayExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    base = base->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    if (!subscripts->isNull()) subscripts = subscripts->canonicalize(cs, CANON_VALUE_USED, nullptr);
    return Expression::canonicalize(cs, flags, target);
}
