/*
 * Writes an array reference as base and bracketed subscripts, the whole inside DERIV_val( ) when
 * its value is wanted.
 */
#include "translator/ast/expr/ArrayExpression.h"

#include "translator/ast/unparse/Unparser.h"

void ArrayExpression::unparse(std::string* buf, UnparseState& us) {
    // In a declarator list a[3] is being declared, so it stays bare.
    int wrap = wantsValueWrap() && !us.isFlags(UNPARSE_DECLARATOR_LIST);
    if (wrap) exprOut(buf, "DERIV_val(");
    unparseEnclose(checkPrec(*base, -1), *base, buf, us);
    if (!subscripts->isNull()) {
        exprOut(buf, "[");
        subscripts->unparse(buf, us);
        exprOut(buf, "]");
    }
    if (wrap) exprOut(buf, ")");
}
