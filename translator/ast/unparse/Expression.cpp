/*
 * Holds what the expression classes share when they write themselves: the parenthesis decision,
 * the enclosing and the output call.
 */
#include "translator/ast/Expression.h"

#include "translator/ast/unparse/Unparser.h"

void Expression::unparse(std::string*, UnparseState&) {}

// Returns 1 when the child needs parentheses. With side -1, a child of equal precedence gets them
// if it is left-associative.
int Expression::checkPrec(Expression& child, int side) {
    int p = prec();
    int c = child.prec();
    if (child.isA() == ISA_LIST_EXPRESSION && p != 0) return 1;
    if (p > c) return 1;
    if (p < c) return 0;
    if (side == -1) return child.isLeftAssoc() ? 1 : 0;
    return side == child.isLeftAssoc() ? 1 : 0;
}

void Expression::unparseEnclose(int enclose, Expression& child, std::string* buf, UnparseState& us) {
    if (enclose) exprOut(buf, "(");
    child.unparse(buf, us);
    if (enclose) exprOut(buf, ")");
}

void exprOut(std::string* buf, const char* text) { Unparser::outAppend(buf, "%s", text); }
