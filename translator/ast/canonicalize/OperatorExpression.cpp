#include "translator/ast/expr/OperatorExpression.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/Statement.h"
#include "translator/ast/VisitState.h"
#include "translator/ast/expr/AssignExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/expr/ListExpression.h"

// A result target names where the value of this whole expression should
// go, never where an operand's should: operands get none.
Expression* UnaryOpExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    operand = canonicalizeOperand(cs, operand, flags);
    return this;
}

Expression* StepExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    operand = operand->canonicalize(cs, flags, nullptr);
    return Expression::canonicalize(cs, flags, target);
}

static ExpressionStatement* assignConst(Expression& var, int value) {
    return new ExpressionStatement(*new AssignExpression(var, *new ConstExpression(value)));
}

Expression* BinaryOpExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    lhs = canonicalizeOperand(cs, lhs, flags);
    if (opCode != OPC_LOGICAL_AND && opCode != OPC_LOGICAL_OR) {
        rhs = canonicalizeOperand(cs, rhs, flags);
        return this;
    }
    // The right operand runs only under a condition: what it hoists goes
    // into a branch of its own, in hoisting order.
    auto* hoisted = new DeclarationList(0);
    cs.pushScope(*hoisted);
    rhs = canonicalizeOperand(cs, rhs, flags);
    if (hoisted->count() == 0) {
        cs.popScope();
        delete hoisted;
        return this;
    }
    Expression* t = cs.tempVar(nullptr, "var", -1, 0);
    IfStatement* stmt;
    if (opCode == OPC_LOGICAL_OR) {
        // if (lhs) { t = 1; } else { hoisted; t = 0; }
        auto* thenPart = new DeclarationList(0);
        thenPart->add(*assignConst(*t, 1));
        hoisted->add(*assignConst(copyExpr(*t), 0));
        stmt = new IfStatement(*lhs, *thenPart, *hoisted);
    } else {
        // if (lhs) { hoisted; t = 1; } else { t = 0; }
        auto* elsePart = new DeclarationList(0);
        hoisted->add(*assignConst(*t, 1));
        elsePart->add(*assignConst(copyExpr(*t), 0));
        stmt = new IfStatement(*lhs, *hoisted, *elsePart);
    }
    lhs = &copyExpr(*t);
    cs.popScope();
    cs.addPred(*stmt);
    return this;
}
