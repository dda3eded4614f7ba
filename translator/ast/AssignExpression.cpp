/*
 * Implements plain and compound assignments, where the left side settles the type, the variable
 * found and whether the node starts inactive, while the right side is only held, copied and
 * visited.
 */
#include "translator/ast/expr/AssignExpression.h"

#include "oxr/OXR.h"

AssignExpression::AssignExpression(Expression& l, Expression& r) : Expression(nullptr), lhs(&l), rhs(&r) {
    if (l.isInactive()) setInactive();
}

Object* AssignExpression::copy() const {
    auto* c =
        new AssignExpression(*static_cast<Expression*>(lhs->copy()), *static_cast<Expression*>(rhs->copy()));
    c->copyNodeInfo(*this);
    return c;
}

void AssignExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, lhs);
    visitChild(f, rhs);
}

Expression* AssignExpression::findVar() { return lhs->findVar(); }

DbType* AssignExpression::buildType() const { return lhs->getType(0); }

OpAssignExpression::OpAssignExpression(Expression& l, Expression& r, int code)
    : AssignExpression(l, r), opCode(code) {}

// Needs its own override: the inherited copy would build a plain assignment and lose opCode.
Object* OpAssignExpression::copy() const {
    auto* c = new OpAssignExpression(*static_cast<Expression*>(lhs->copy()),
                                     *static_cast<Expression*>(rhs->copy()), opCode);
    c->copyNodeInfo(*this);
    return c;
}
