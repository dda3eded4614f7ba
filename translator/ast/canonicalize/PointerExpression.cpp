#include "translator/ast/expr/PointerExpression.h"

#include "pdb/db/variants.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/ast/symbols/Type.h"

// A result target names where the value of this whole expression should
// go; it never means the same for an operand, so operands get none.

Expression* DerefExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = canonicalizeOperand(cs, operand, flags);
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

// A constructor takes its arguments as a function takes them: by its masks,
// a constant or an int reaching a floating parameter, or an active value
// that is no variable, goes in through a temporary of the active type.
Expression* ConstructExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    Expression* v = typeExpr->findVar();
    if (v && v->isA() == ISA_VAR_EXPRESSION &&
        isConstructorOrDestructor(static_cast<VarExpression*>(v)->getSymbol())) {
        CallExpression call(*typeExpr, *argument, nullptr);
        call.canonicalizeArgs(cs, flags);
        argument = call.args;
        return this;
    }
    argument = argument->canonicalize(cs, flags, nullptr);
    return this;
}

// An active value already has the active type in the generated program, so
// an active cast of a floating value disappears, but for a conversion to
// float of a wider value: its value is rounded in a float temporary. Any
// other cast whose value is used is hoisted into a temporary of the cast's
// type.
Expression* CastExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    if (Type::isType(getType(0), T_VOID)) {
        // Nothing reads the value: the operand is computed where it stands
        // in the canonical form (a call into its temporary), and the cast
        // of what is left has no effect.
        operand = canonicalizeOperand(cs, operand, CANON_VALUE_USED);
        return this;
    }
    // A constant converted (DBL_EPSILON in a static initializer) is a
    // constant: it stays where it is.
    if (isFlag(NODE_CONSTANT_CAST)) return this;
    operand = canonicalizeOperand(cs, operand, flags);
    if (isActive() && operand->isFloat()) {
        cs.dropNode(*typeExpr);
        cs.dropNode(*this);
        if ((flags & CANON_VALUE_USED) && isPdbSingleFloat(getType(0)) &&
            !isPdbSingleFloat(operand->getType(0)))
            return operand->pullRounded(cs);
        return operand;
    }
    // An inactive value goes into an inactive temporary: the operators
    // above it were made inactive with it, and an active temporary under
    // them would reach the module as an active operand inside an
    // expression it takes as a leaf. A typedef name of a floating type
    // would declare it with the active type: it takes the type named.
    if ((flags & CANON_VALUE_USED) && !target && isInactive() && isFloat()) {
        Expression* t = cs.tempVar(plainFloatingType(getType(0)), "var", -1, 1);
        cs.addPred(*new ExpressionStatement(*new AssignExpression(*t, *this)));
        return &copyExpr(*t);
    }
    return Expression::canonicalize(cs, flags, target);
}

// The operand of new is evaluated: calls in it must take their canonical
// form before the whole expression is hoisted.
Expression* NewExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    operand = operand->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    return Expression::canonicalize(cs, flags, target);
}
