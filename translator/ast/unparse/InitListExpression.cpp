/*
 * Writes a braced initializer. Function elements are first switched to name only, as an
 * initializer takes the function's address: f, not f(double x). Variables may take their value
 * wrap, the declarator-list flag being off.
 */
#include "translator/ast/expr/InitListExpression.h"

#include "translator/ast/expr/FuncExpression.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/unparse/Unparser.h"

void InitListExpression::unparse(std::string* buf, UnparseState& us) {
    ListExpressionIterator it(*elements);
    while (it) {
        Expression* e = it++;
        if (e->isA() == ISA_FUNC_EXPRESSION) static_cast<FuncExpression*>(e)->setNameOnly();
    }
    int old = us.clearFlags(UNPARSE_DECLARATOR_LIST);
    exprOut(buf, "{\n");
    elements->unparse(buf, us);
    exprOut(buf, "\n}");
    us.restoreFlags(old);
}
