#ifndef TAVO_TRANSLATOR_AST_EXPR_OPERATOREXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_OPERATOREXPRESSION_H

// Arithmetic, comparison, logical, bitwise and shift operators (two
// operands), unary minus and logical not, and the four increment and
// decrement forms. Operator codes: OperatorCode (Expression.h) and the
// intermediate form's node types ADD_T ... NOT_T.

#include "translator/ast/Expression.h"

class BinaryOpExpression : public Expression {
public:
    // Inactive when both operands are.
    BinaryOpExpression(Expression& lhs, Expression& rhs, int opCode, DbType* type);
    ~BinaryOpExpression() override = default;

    int isA() const override { return ISA_BINARY_OP_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    DbType* buildType() const override;
    int prec() override;
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    // 1 for the operators whose value is an integer whatever the operands
    // (%, &&, ||, shifts, bitwise, bit-field width).
    int isIntegerOp() const;

    Expression* lhs;
    Expression* rhs;
    int opCode;
};

class UnaryOpExpression : public Expression {
public:
    // opCode MINUS_T or NOT_T; inactive when the operand is.
    UnaryOpExpression(Expression& operand, int opCode, DbType* type);
    ~UnaryOpExpression() override = default;

    int isA() const override { return ISA_UNARY_OP_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    DbType* buildType() const override;
    int prec() override;
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
    int opCode;
};

class StepExpression : public Expression {
public:
    // The operand's type at construction is stored; inactive when the
    // operand is. opCode OPC_PRE_INCREMENT ... OPC_POST_DECREMENT.
    StepExpression(Expression& operand, int opCode);
    ~StepExpression() override = default;

    int isA() const override { return ISA_STEP_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    OXR* toOXR() override;
    Expression* findVar() override;
    // Postfix forms bind like the other postfix operators (subscripts,
    // members), tighter than a unary operand: (*c)++ keeps its parentheses.
    int prec() override { return isPostfix() ? PREC_POSTFIX : PREC_UNARY; }
    int isPostfix() const { return opCode == OPC_POST_INCREMENT || opCode == OPC_POST_DECREMENT; }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
    int opCode;
};

#endif
