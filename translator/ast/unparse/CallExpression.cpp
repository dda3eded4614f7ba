#include "translator/ast/expr/CallExpression.h"

#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/unparse/Unparser.h"

void CallExpression::unparseArgs(std::string* buf, UnparseState& us) {
    exprOut(buf, "(");
    if (!args->isNull()) args->unparse(buf, us);
    exprOut(buf, ")");
}

// A pointer callee is parenthesised by precedence: (*fp)(x).
void CallExpression::unparse(std::string* buf, UnparseState& us) {
    callee->setFlag(NODE_NO_VALUE_WRAP);
    unparseEnclose(checkPrec(*callee, -1), *callee, buf, us);
    unparseArgs(buf, us);
}

// The object is the class or structure itself, never an active value.
void MethodCallExpression::unparse(std::string* buf, UnparseState& us) {
    object->setFlag(NODE_NO_VALUE_WRAP);
    object->unparse(buf, us);
    exprOut(buf, isFlag(NODE_OBJECT_BY_VALUE) ? "." : "->");
    // The member function's name, never a value.
    callee->setFlag(NODE_NO_VALUE_WRAP);
    unparseEnclose(checkPrec(*callee, -1), *callee, buf, us);
    unparseArgs(buf, us);
}
