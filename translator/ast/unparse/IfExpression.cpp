/*
 * Writes a conditional expression, with DERIV_val( ) around the whole when the wrap is wanted. The
 * declarator-list flag is off meanwhile, so that variables in the operands can take their own
 * wrap.
 */
#include "translator/ast/expr/IfExpression.h"

#include "translator/ast/unparse/Unparser.h"

void IfExpression::unparse(std::string* buf, UnparseState& us) {
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    int wrap = wantsValueWrap();
    if (wrap) exprOut(buf, "DERIV_val(");
    unparseEnclose(checkPrec(*cond, -1), *cond, buf, us);
    exprOut(buf, "? ");
    unparseEnclose(checkPrec(*thenExpr, -1), *thenExpr, buf, us);
    exprOut(buf, " : ");
    unparseEnclose(checkPrec(*elseExpr, -1), *elseExpr, buf, us);
    if (wrap) exprOut(buf, ")");
    us.restoreFlags(old);
}
