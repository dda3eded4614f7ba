/*
 * Wraps one expression as a statement, builds call statements from a symbol and its arguments, and
 * decides by the kind of an expression and its properties whether it is linked for
 * differentiation.
 */
#include "translator/ast/ExpressionStatement.h"

#include "translator/ast/Expression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/ListExpression.h"

ExpressionStatement::ExpressionStatement(Expression& e) : expr(&e) {
    if (e.isA() == ISA_LIST_EXPRESSION) {
        auto& list = static_cast<ListExpression&>(e);
        if (list.getCount() == 1) {
            // The element is detached before the list goes, so deleting the list cannot take it
            // along. A list of two or more stays whole.
            expr = &list.detachHead();
            delete &list;
        }
    }
}

bool isLinkedExpression(Expression& e) {
    switch (e.isA()) {
        case ISA_ASSIGN_EXPRESSION:
            return e.isActive() == 1;
        case ISA_CALL_EXPRESSION:
            return e.isIntrinsic() == 1;
        default:
            return false;
    }
}

Object* ExpressionStatement::copy() const {
    auto* s = new ExpressionStatement(copyExpr(*expr));
    s->copyNodeInfo(*this);
    return s;
}

void ExpressionStatement::forEachChild(const ChildVisitor& f) {
    Declaration::forEachChild(f);
    visitChild(f, expr);
}

int ExpressionStatement::containsSideEffect() {
    return (!expr->isNull() && expr->isUnionFlag(UNION_SIDE_EFFECT)) ? 1 : 0;
}

ExpressionStatement* Statement::buildCall(DbSymbol* sym, ListExpression& args) {
    return new ExpressionStatement(*new CallExpression(sym, args));
}

ExpressionStatement* Statement::buildCall(DbSymbol* sym, Expression& arg) {
    // The list made here owns arg, so the caller gives it up.
    return buildCall(sym, *new ListExpression(arg, LIST_OWNS_ELEMENTS));
}
