/*
 * Writes the elements with ", " between them, or "][" for other separators: i and j become i][j,
 * the outer brackets left to the caller.
 */
#include "translator/ast/expr/ListExpression.h"

#include "translator/ast/unparse/Unparser.h"

void ListExpression::unparse(std::string* buf, UnparseState& us) {
    ListExpressionIterator it(*this);
    int first = 1;
    while (it) {
        Expression* e = it++;
        if (!first) exprOut(buf, separator == ',' ? ", " : "][");
        first = 0;
        unparseEnclose(checkPrec(*e, -1), *e, buf, us);
    }
}
