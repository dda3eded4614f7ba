#include "translator/ast/expr/OperatorExpression.h"

#include "oxr/OXR.h"

// The integer-valued operators have no node type in the intermediate form
// and no derivative: they travel as opaque values that come back as copies.
OXR* BinaryOpExpression::toOXR() {
    if (isIntegerOp()) return exportOpaque(*this, 0);
    OXR* n = new OXR(opCode);
    n->addLastChild(lhs->toOXR());
    n->addLastChild(rhs->toOXR());
    return n;
}

OXR* UnaryOpExpression::toOXR() {
    OXR* n = new OXR(opCode);
    n->addLastChild(operand->toOXR());
    return n;
}

OXR* StepExpression::toOXR() { return exportOpaque(*this, 1); }
