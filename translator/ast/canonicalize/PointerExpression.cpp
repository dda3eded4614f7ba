#include "translator/ast/expr/PointerExpression.h"

#include "translator/ast/expr/ListExpression.h"

// A result target names where the value of this whole expression should
// go; it never means the same for an operand, so operands get none.

Expression* DerefExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = operand->canonicalize(cs, flags, nullptr);
    if (flags & CANON_VALUE_USED) operand = lowerComma(operand, cs);
    return this;
}

Expression* AddressExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = operand->canonicalize(cs, flags, nullptr);
    return this;
}

Expression* MemberExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    object = object->canonicalize(cs, flags, nullptr);
    member = member->canonicalize(cs, flags, nullptr);
    return this;
}

Expression* ConstructExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    argument = argument->canonicalize(cs, flags, nullptr);
    return this;
}

// An active value already has the active type in the generated program, so
// an active cast of a floating value disappears; any other cast whose value
// is used is hoisted into a temporary of the cast's type.
Expression* CastExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    operand = operand->canonicalize(cs, flags, nullptr);
    if (flags & CANON_VALUE_USED) operand = lowerComma(operand, cs);
    if (isActive() && operand->isFloat()) return operand;
    return Expression::canonicalize(cs, flags, target);
}

// The operand of new is evaluated: calls in it must take their canonical
// form before the whole expression is hoisted.
Expression* NewExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    operand = operand->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    return Expression::canonicalize(cs, flags, target);
}
