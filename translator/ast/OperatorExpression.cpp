/*
 * Implements the binary, unary and step operator nodes, which hold pointers to their operands and
 * an operator code. Precedence and integer-valuedness are looked up in the operator table by that
 * code, while types come from an operand unless one was passed in. Inactivity is read from the
 * operands once, at construction, and does not follow later changes to them.
 */
#include "translator/ast/expr/OperatorExpression.h"

#include "translator/ast/OperatorTable.h"

BinaryOpExpression::BinaryOpExpression(Expression& l, Expression& r, int op, DbType* t)
    : Expression(t), lhs(&l), rhs(&r), opCode(op) {
    // One operand that is not marked inactive is enough to leave the whole operation unmarked.
    if (l.isInactive() && r.isInactive()) setInactive();
}

Object* BinaryOpExpression::copy() const {
    auto* c = new BinaryOpExpression(copyExpr(*lhs), copyExpr(*rhs), opCode, type);
    // The constructor may mark the copy inactive; copyNodeInfo then overwrites that with the
    // source's own flags, so it has to come last.
    c->copyNodeInfo(*this);
    return c;
}

void BinaryOpExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, lhs);
    visitChild(f, rhs);
}

DbType* BinaryOpExpression::buildType() const { return lhs->getType(0); }

int BinaryOpExpression::prec() { return operatorPrec(opCode); }

int BinaryOpExpression::isIntegerOp() const { return isIntegerOperator(opCode); }

UnaryOpExpression::UnaryOpExpression(Expression& e, int op, DbType* t)
    : Expression(t), operand(&e), opCode(op) {
    if (e.isInactive()) setInactive();
}

Object* UnaryOpExpression::copy() const {
    auto* c = new UnaryOpExpression(copyExpr(*operand), opCode, type);
    c->copyNodeInfo(*this);
    return c;
}

void UnaryOpExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

DbType* UnaryOpExpression::buildType() const { return operand->getType(0); }

int UnaryOpExpression::prec() { return operatorPrec(opCode); }

StepExpression::StepExpression(Expression& e, int op) : Expression(e.getType(0)), operand(&e), opCode(op) {
    if (e.isInactive()) setInactive();
}

Object* StepExpression::copy() const {
    auto* c = new StepExpression(copyExpr(*operand), opCode);
    c->copyNodeInfo(*this);
    return c;
}

void StepExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, operand);
}

Expression* StepExpression::findVar() { return operand->findVar(); }
