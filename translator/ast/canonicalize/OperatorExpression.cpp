#include "translator/ast/expr/OperatorExpression.h"

#include "oxr/OXR.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/Type.h"

// A result target names where the value of this whole expression should
// go, never where an operand's should: operands get none.
Expression* UnaryOpExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = canonicalizeOperand(cs, operand, flags);
    return this;
}

// A step of an active value whose value is used becomes assignments the
// module sees (y = a++ is t = a; a = a + 1; y = t), or the value would pass
// through as an opaque leaf without its derivative. The operand is
// canonicalized as a used value first, so its subscripts and pointers are
// evaluated once; the result is a temporary, since the operand may change
// again before the rest of the expression reads it.
Expression* StepExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    // A float steps in float: it is assigned its next value, rounded.
    int rounds = operand->isActive() && isPdbSingleFloat(operand->getType(0));
    if (!operand->isActive() || !operand->isFloat() || (!(flags & CANON_VALUE_USED) && !rounds)) {
        operand = operand->canonicalize(cs, flags, nullptr);
        return Expression::canonicalize(cs, flags, target);
    }
    operand = operand->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    int op = opCode == OPC_PRE_INCREMENT || opCode == OPC_POST_INCREMENT ? ADD_T : SUB_T;
    auto* one = new ConstExpression(1);
    one->setInactive();
    auto* next = new BinaryOpExpression(copyExpr(*operand), *one, op, nullptr);
    cs.dropNode(*this);
    if (!(flags & CANON_VALUE_USED)) return new AssignExpression(*operand, *next);
    auto* step = new ExpressionStatement(*new AssignExpression(copyExpr(*operand), *next));
    Expression* t = target ? target : cs.tempVar(operand->getType(0), "var", -1, 0);
    auto* keep = new ExpressionStatement(*new AssignExpression(copyExpr(*t), *operand));
    if (isPostfix()) {
        cs.addPred(*keep);
        cs.addPred(*step);
    } else {
        cs.addPred(*step);
        cs.addPred(*keep);
    }
    return t;
}

static ExpressionStatement* assignConst(Expression& var, int value) {
    return new ExpressionStatement(*new AssignExpression(var, *new ConstExpression(value)));
}

// An expression whose value is 0 or 1, as the operand of && or || counts:
// comparisons and logical operators are already; anything else is tested
// against 0 (a double of 0.5 is true, though it converts to the int 0).
static Expression& truthValue(Expression& e) {
    int op = -1;
    if (e.isA() == ISA_BINARY_OP_EXPRESSION) op = static_cast<BinaryOpExpression&>(e).opCode;
    if (e.isA() == ISA_UNARY_OP_EXPRESSION) op = static_cast<UnaryOpExpression&>(e).opCode;
    if ((op >= LT_T && op <= NOT_T) || op == OPC_LOGICAL_AND || op == OPC_LOGICAL_OR) return e;
    auto* zero = new ConstExpression(0);
    zero->setInactive();
    return *new BinaryOpExpression(e, *zero, NQ_T, nullptr);
}

Expression* BinaryOpExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    lhs = canonicalizeOperand(cs, lhs, flags);
    if (opCode != OPC_LOGICAL_AND && opCode != OPC_LOGICAL_OR) {
        rhs = canonicalizeOperand(cs, rhs, flags);
        // The value of an untranslated call is taken into an active
        // temporary: an operation on such values became one on active
        // values, which hold doubles, and must round as the original does.
        if (isInactive() && (lhs->isActive() || rhs->isActive())) clearFlag(NODE_INACTIVE);
        // C computes a float operation in float; the active type holds a
        // double, so its value is rounded in a float temporary (a double
        // result rounded to float is the float result for + - * /).
        if ((flags & CANON_VALUE_USED) && !isFlag(NODE_STORED_ROUNDED) && isActive() &&
            (opCode == ADD_T || opCode == SUB_T || opCode == MUL_T || opCode == DIV_T) &&
            isPdbSingleFloat(getType(0)))
            return pullRounded(cs);
        return this;
    }
    // The right operand runs only under a condition: what it hoists goes
    // into a branch of its own, in hoisting order, and so does its test,
    // since it reads what was hoisted (read outside the branch, compilers
    // warn that a temporary may be used uninitialized).
    auto* hoisted = new DeclarationList(LIST_OWNS_ELEMENTS);
    cs.pushScope(*hoisted);
    rhs = canonicalizeOperand(cs, rhs, flags);
    if (hoisted->count() == 0) {
        cs.popScope();
        delete hoisted;
        return this;
    }
    Expression* t = cs.tempVar(nullptr, "var", -1, 0);
    hoisted->add(*new ExpressionStatement(*new AssignExpression(copyExpr(*t), truthValue(*rhs))));
    IfStatement* stmt;
    auto* other = new DeclarationList(LIST_OWNS_ELEMENTS);
    if (opCode == OPC_LOGICAL_OR) {
        // if (lhs) { t = 1; } else { hoisted; t = rhs != 0; }
        other->add(*assignConst(*t, 1));
        stmt = new IfStatement(*lhs, *other, *hoisted);
    } else {
        // if (lhs) { hoisted; t = rhs != 0; } else { t = 0; }
        other->add(*assignConst(*t, 0));
        stmt = new IfStatement(*lhs, *hoisted, *other);
    }
    cs.popScope();
    cs.addPred(*stmt);
    cs.dropNode(*this);
    return &copyExpr(*t);
}
