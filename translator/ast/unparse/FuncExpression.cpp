#include "translator/ast/expr/FuncExpression.h"

#include "translator/ast/DeclarationList.h"
#include "translator/ast/unparse/Unparser.h"

// A pointer name is parenthesised by precedence: (*fp)(double x).
void FuncExpression::unparse(std::string* buf, UnparseState& us) {
    name->setFlag(NODE_NO_VALUE_WRAP);
    unparseEnclose(checkPrec(*name, -1), *name, buf, us);
    if (nameOnly) return;
    exprOut(buf, "(");
    if (!pParams->isNull()) pParams->unparse(buf, us);
    exprOut(buf, ")");
}
