/*
 * Implements the subscripted-expression node, a base with its subscript list, both copied deeply
 * and visited base first.
 */
#include "translator/ast/expr/ArrayExpression.h"

#include "translator/ast/expr/ListExpression.h"

ArrayExpression::ArrayExpression(Expression& b, Expression& subs, DbType* t)
    : Expression(t), base(&b), subscripts(&subs) {
    if (!subs.isNull() && subs.isA() != ISA_LIST_EXPRESSION)
        internalError("args.isNull() || args.isA() == ISA_LIST_EXPRESSION");
    // The nil expression stands for absent subscripts and is shared, so the separator is set only
    // on a real list.
    if (!subs.isNull()) static_cast<ListExpression&>(subs).setSeparator(']');
}

Object* ArrayExpression::copy() const {
    auto* c = new ArrayExpression(copyExpr(*base), copyExpr(*subscripts), type);
    c->setType(type);
    c->copyNodeInfo(*this);
    return c;
}

void ArrayExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, base);
    visitChild(f, subscripts);
}
