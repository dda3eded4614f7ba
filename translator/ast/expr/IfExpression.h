#ifndef TAVO_TRANSLATOR_AST_EXPR_IFEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_IFEXPRESSION_H

// The conditional expression k ? a : b. Its type is that of C's usual
// arithmetic conversion of the branches, so it is floating (and active)
// when either branch is. Canonicalization turns an active one, or one whose
// branches hoist statements, into an if statement that assigns a temporary,
// so that the branches are evaluated only under their condition.

#include "translator/ast/Expression.h"

class DeclarationList;

class IfExpression : public Expression {
public:
    // Inactive when both branches are.
    IfExpression(Expression& cond, Expression& thenExpr, Expression& elseExpr);
    ~IfExpression() override = default;

    int isA() const override { return ISA_IF_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    DbType* buildType() const override;
    int isFunctionDesignator() override {
        return thenExpr->isFunctionDesignator() || elseExpr->isFunctionDesignator();
    }
    int prec() override { return PREC_CONDITIONAL; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    // Places "if (cond) { t = then; } else { t = else; }" before the current
    // statement, with t a new temporary of this expression's type, and
    // returns a copy of t. Statements hoisted from the branches beforehand
    // (thenPre, elsePre; may be NULL) go first in their branch. With
    // valueUsed 0 the branches become statements of their own and no
    // temporary is made; the result is then NULL.
    Expression* convertToCode(CanonicalState& cs, DeclarationList* thenPre = nullptr,
                              DeclarationList* elsePre = nullptr, int valueUsed = 1);

    Expression* cond;
    Expression* thenExpr;
    Expression* elseExpr;
};

#endif
