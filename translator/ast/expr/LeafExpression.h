#ifndef TAVO_TRANSLATOR_AST_EXPR_LEAFEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_LEAFEXPRESSION_H

// Leaves of expression trees: constants, variables, symbol names as string
// texts, and the value and derivative accessors of active values that
// module results produce. Precedence 100, no side effect. Symbols and types
// belong to the program database.

#include "lib/OXRString.h"
#include "translator/ast/Expression.h"

class CallExpression;

class ConstExpression : public Expression {
public:
    // type NULL gives int.
    ConstExpression(OXRString text, DbType* type);
    explicit ConstExpression(int i); // decimal text, int
    explicit ConstExpression(double d); // "%.15e", double
    explicit ConstExpression(DbType* type); // empty text
    ~ConstExpression() override = default;

    int isA() const override { return ISA_CONST_EXPRESSION; }
    Object* copy() const override;
    OXR* toOXR() override;
    void unparse(std::string* buf, UnparseState& us) override;

    // For an active constant, a new call of the initializer function with
    // this constant as its only argument (also kept as the run's
    // TreeState::initializerCall); NULL for
    // an inactive one.
    Expression* buildInitCall();

    OXRString text;
};

class VarExpression : public Expression {
public:
    explicit VarExpression(DbSymbol* s);
    // A new variable symbol of that name; type NULL gives void.
    VarExpression(OXRString name, DbType* type);
    ~VarExpression() override = default;

    int isA() const override { return ISA_VAR_EXPRESSION; }
    Object* copy() const override;
    OXR* toOXR() override;
    Expression* findVar() override { return this; }
    DbType* buildType() const override;
    int isLvalue() override { return isActive(); }
    int isFunctionDesignator() override;
    void unparse(std::string* buf, UnparseState& us) override;
    // An intrinsic or untranslated function with a floating result used as
    // a value becomes the name of a function of the unit that calls it in
    // the procedure form (CanonicalState::functionValue), unless marked
    // NODE_NO_PROC_CONVERT (an argument of an untranslated function, which
    // calls it as it is).
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    DbSymbol* getSymbol() const { return symbol; }
    OXRString getName() const;

    DbSymbol* symbol;
};

// A symbol's name written as a C string literal.
class StringExpression : public Expression {
public:
    explicit StringExpression(DbSymbol* s) : Expression(nullptr), symbol(s) {}
    ~StringExpression() override = default;

    int isA() const override { return ISA_STRING_EXPRESSION; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;

    DbSymbol* symbol;
};

// The floating value of an active object: DERIV_val(operand).
class ValExpression : public Expression {
public:
    explicit ValExpression(Expression& e) : Expression(nullptr), operand(&e) {}
    ~ValExpression() override = default;

    int isA() const override { return ISA_VAL_EXPRESSION; }
    Object* copy() const override;
    Expression* findVar() override { return operand; }
    void forEachChild(const ChildVisitor& f) override;
    DbType* buildType() const override;
    void unparse(std::string* buf, UnparseState& us) override;

    Expression* operand;
};

// One derivative field of an active object: DERIV_<field>(operand).
class DerivExpression : public Expression {
public:
    DerivExpression(Expression& e, OXRString name) : Expression(nullptr), operand(&e), field(name) {}
    ~DerivExpression() override = default;

    int isA() const override { return ISA_DERIV_EXPRESSION; }
    Object* copy() const override;
    Expression* findVar() override { return operand; }
    void forEachChild(const ChildVisitor& f) override;
    DbType* buildType() const override;
    void unparse(std::string* buf, UnparseState& us) override;

    Expression* operand;
    OXRString field;
};

#endif
