/*
 * Writes plain and compound assignments as left side, operator and right side, the right one
 * parenthesised by precedence.
 */
#include "translator/ast/expr/AssignExpression.h"

#include "translator/ast/OperatorTable.h"
#include "translator/ast/unparse/Unparser.h"

void AssignExpression::unparse(std::string* buf, UnparseState& us) {
    // Left set, the flag would make an array operand a[i] lose its DERIV_val; the caller's setting
    // comes back at the end.
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    lhs->unparse(buf, us); // a left side is never parenthesised
    exprOut(buf, " = ");
    unparseEnclose(checkPrec(*rhs, -1), *rhs, buf, us);
    us.restoreFlags(old);
}

void OpAssignExpression::unparse(std::string* buf, UnparseState& us) {
    const char* text = compoundRow(opCode).compoundText;
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    unparseEnclose(checkPrec(*lhs, -1), *lhs, buf, us);
    exprOut(buf, text);
    unparseEnclose(checkPrec(*rhs, -1), *rhs, buf, us);
    us.restoreFlags(old);
}
