#ifndef TAVO_TRANSLATOR_AST_EXPR_POINTEREXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_POINTEREXPRESSION_H

// Expressions around pointers, structures and types: dereference,
// address-of, member access, casts, constructor-style conversions, a type
// as an expression, sizeof, new, and a declaration used as an expression.
// Dereference and address-of also serve as pointer and reference
// declarators.

#include "translator/ast/Expression.h"

class Declaration;
class VarDeclaration;

// The type an expression of type t points to: the element of a pointer or
// array (typedefs and references seen through); a function designator
// stays a function. NULL when t gives nothing to build on.
DbType* pointedType(DbType* t);

class DerefExpression : public Expression {
public:
    explicit DerefExpression(Expression& e, DbType* type = nullptr);
    ~DerefExpression() override = default;

    int isA() const override { return ISA_DEREF_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    Expression* findVar() override { return operand->findVar(); }
    // The type the operand points to; NULL when the operand has no type.
    DbType* buildType() const override;
    int prec() override { return PREC_UNARY; }
    int isLvalue() override { return isActive(); }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
};

class AddressExpression : public Expression {
public:
    // Sets NODE_NO_VALUE_WRAP on e: the address of the object, never of
    // its value.
    explicit AddressExpression(Expression& e, DbType* type = nullptr);
    ~AddressExpression() override = default;

    int isA() const override { return ISA_ADDRESS_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    Expression* findVar() override { return operand->findVar(); }
    // A pointer to the operand's type; NULL when the operand has no type.
    DbType* buildType() const override;
    int prec() override { return PREC_UNARY; }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
};

class MemberExpression : public Expression {
public:
    // byValue nonzero: '.', else '->'. Inactive when object or member is.
    MemberExpression(Expression& object, Expression& member, int byValue);
    ~MemberExpression() override = default;

    int isA() const override { return ISA_MEMBER_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    Expression* findVar() override { return member->findVar(); }
    DbType* buildType() const override;
    int prec() override { return PREC_POSTFIX; }
    int isLvalue() override { return member->isLvalue(); }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* object;
    Expression* member;
    char byValue;
};

// A conversion. A type written with a function level of its own
// ((double (*)(double)) p) also has its type name as a declaration whose
// declarator is abstract: canonicalized as a declared function pointer
// is, the cast writes the type the translated functions have.
class CastExpression : public Expression {
public:
    // Inactive when typeExpr is, or when the operand is not floating.
    CastExpression(Expression& operand, Expression& typeExpr);
    CastExpression(Expression& operand, DbType* type);
    ~CastExpression() override;

    // The value stored into an object of type `stored`: converted to float,
    // in the plain type, when the object is a float (the active type holds
    // a double); the value itself otherwise.
    static Expression& storedValue(Expression& value, DbType* stored);

    int isA() const override { return ISA_CAST_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    OXR* toOXR() override;
    Expression* findVar() override { return operand->findVar(); }
    DbType* buildType() const override;
    int prec() override { return PREC_UNARY; }
    int isLvalue() override { return isActive() && operand->isLvalue(); }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
    Expression* typeExpr;

    // Ends the run where integer data are cast to active floating data.
    void refuseIntegerDataAsActive(CanonicalState& cs);
    // Gives the declared type name its translated form, once.
    void canonicalizeDeclared(CanonicalState& cs);

    // The type name spelled with a function level, or NULL; owned, and no
    // child: what is declared in it is no object of the expression.
    VarDeclaration* declared = nullptr;

private:
    int declaredCanonical = 0;
};

class ConstructExpression : public Expression {
public:
    ConstructExpression(Expression& typeExpr, Expression& argument);
    ~ConstructExpression() override = default;

    int isA() const override { return ISA_CONSTRUCT_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    OXR* toOXR() override;
    Expression* findVar() override { return typeExpr->findVar(); }
    DbType* buildType() const override;
    int prec() override { return PREC_POSTFIX; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* typeExpr;
    Expression* argument;
};

// A type used as an expression; the stored type is the type denoted.
class TypeExpression : public Expression {
public:
    explicit TypeExpression(DbType* type) : Expression(type) {}
    ~TypeExpression() override = default;

    int isA() const override { return ISA_TYPE_EXPRESSION; }
    Object* copy() const override;
    OXR* toOXR() override;
    int prec() override { return PREC_TYPE; }
    void unparse(std::string* buf, UnparseState& us) override;
};

class SizeofExpression : public Expression {
public:
    explicit SizeofExpression(Expression& e);
    ~SizeofExpression() override = default;

    int isA() const override { return ISA_SIZEOF_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    // An int value: never carries a derivative.
    int isActive() override { return 0; }
    OXR* toOXR() override;
    int prec() override { return PREC_UNARY; }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
};

class NewExpression : public Expression {
public:
    NewExpression(Expression& e, DbType* type);
    ~NewExpression() override = default;

    int isA() const override { return ISA_NEW_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    OXR* toOXR() override;
    int prec() override { return PREC_POSTFIX; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    Expression* operand;
};

class DeclExpression : public Expression {
public:
    explicit DeclExpression(Declaration& d) : Expression(nullptr), declaration(&d) {}
    ~DeclExpression() override = default;

    int isA() const override { return ISA_DECL_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int ownUnionFlags() override;
    OXR* toOXR() override;
    int prec() override { return PREC_BRACED; }
    void unparse(std::string* buf, UnparseState& us) override;

    Declaration* declaration;
};

#endif
