#include "translator/ast/expr/OperatorExpression.h"

#include "translator/ast/OperatorTable.h"
#include "translator/ast/unparse/Unparser.h"

namespace {

// The operator at the top of an operand, 0 when it is no operator.
int operandOp(Expression& e) {
    if (e.isA() == ISA_BINARY_OP_EXPRESSION) return static_cast<BinaryOpExpression&>(e).opCode;
    if (e.isA() == ISA_UNARY_OP_EXPRESSION) return static_cast<UnaryOpExpression&>(e).opCode;
    return 0;
}

} // namespace

// Operands of an operator are never declarator names.
void BinaryOpExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    unparseEnclose(checkPrec(*lhs, -1) || operandWantsParens(opCode, operandOp(*lhs)), *lhs, buf, us);
    exprOut(buf, operatorText(opCode));
    unparseEnclose(checkPrec(*rhs, -1) || operandWantsParens(opCode, operandOp(*rhs)), *rhs, buf, us);
    us.restoreFlags(old);
}

void UnaryOpExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    exprOut(buf, operatorText(opCode));
    unparseEnclose(checkPrec(*operand, -1), *operand, buf, us);
    us.restoreFlags(old);
}

void StepExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    if (opCode == OPC_PRE_INCREMENT) exprOut(buf, " ++");
    if (opCode == OPC_PRE_DECREMENT) exprOut(buf, " --");
    // Postfix operators apply left to right: an operand of the same
    // precedence (a[i], s.v, f(x)) needs no parentheses.
    int enclose = isPostfix() ? operand->prec() < prec() || operand->isA() == ISA_LIST_EXPRESSION
                              : checkPrec(*operand, -1);
    unparseEnclose(enclose, *operand, buf, us);
    if (opCode == OPC_POST_INCREMENT) exprOut(buf, "++");
    if (opCode == OPC_POST_DECREMENT) exprOut(buf, "--");
    us.restoreFlags(old);
}
