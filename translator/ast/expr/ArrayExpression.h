#ifndef TAVO_TRANSLATOR_AST_EXPR_ARRAYEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_ARRAYEXPRESSION_H

// The subscripted access base[i][j]: all subscripts of one access live in
// one ListExpression with separator ']'. The stored type is the one its
// builder gives; nothing is computed from the base.

#include "translator/ast/Expression.h"

class ListExpression;

class ArrayExpression : public Expression {
public:
    // subscripts: Expression::nil or a ListExpression (its separator becomes
    // ']'); anything else is an internal error.
    ArrayExpression(Expression& base, Expression& subscripts, DbType* type);
    ~ArrayExpression() override = default;

    int isA() const override { return ISA_ARRAY_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    Expression* findVar() override { return base->findVar(); }
    DbType* buildType() const override { return type; }
    int prec() override { return PREC_POSTFIX; }
    int isLvalue() override { return isActive(); }
    void unparse(std::string* buf, UnparseState& us) override;
    // The base and every subscript are canonicalized with their value used,
    // so a side effect in a subscript runs once, before the statement, even
    // where the access is copied (compound assignments, module results).
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* base;
    Expression* subscripts;
};

#endif
