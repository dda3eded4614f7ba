#include "translator/ast/expr/IfExpression.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/symbols/Type.h"

IfExpression::IfExpression(Expression& c, Expression& t, Expression& e)
    : Expression(nullptr), cond(&c), thenExpr(&t), elseExpr(&e) {
    if (t.isInactive() && e.isInactive()) setInactive();
}

Object* IfExpression::copy() const {
    auto* c = new IfExpression(copyExpr(*cond), copyExpr(*thenExpr), copyExpr(*elseExpr));
    c->copyNodeInfo(*this);
    return c;
}

void IfExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    visitChild(f, cond);
    visitChild(f, thenExpr);
    visitChild(f, elseExpr);
}

static int trueVariant(DbType* t) {
    DbType* tt = t ? t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr) : nullptr;
    return tt ? tt->variant() : 0;
}

// Arrays and functions stand for pointers to their first element / to
// themselves as operands of a conditional.
static DbType* decayed(DbType* t) {
    int v = trueVariant(t);
    if (v == T_ARRAY)
        return Type::addType(t->getTrueType(0, TYPE_FOLLOW_ALL, nullptr)->baseType(), T_POINTER);
    if (v == T_FUNCTION) return Type::addType(t, T_POINTER);
    return t;
}

static int isPointerLike(DbType* t) {
    int v = trueVariant(t);
    return v == T_POINTER || v == T_ARRAY || v == T_FUNCTION;
}

// C's usual arithmetic conversion of the two branches, as far as it
// matters here: a floating branch makes the conditional floating (double
// over float), so k ? 0 : x keeps the fraction of x; a pointer branch
// against a constant makes it a pointer. A function (k ? sq : NULL) is a
// pointer to it, whatever its result.
DbType* IfExpression::buildType() const {
    DbType* tt = thenExpr->getType(0);
    DbType* et = elseExpr->getType(0);
    int tf = tt && trueVariant(tt) != T_FUNCTION && isPdbFloat(tt, 0);
    int ef = et && trueVariant(et) != T_FUNCTION && isPdbFloat(et, 0);
    if (tf && ef) return trueVariant(tt) == T_FLOAT && trueVariant(et) != T_FLOAT ? et : tt;
    if (tf) return tt;
    if (ef) return et;
    if (!tt) return decayed(et);
    if (!isPointerLike(tt) && isPointerLike(et)) return decayed(et);
    return decayed(tt);
}
