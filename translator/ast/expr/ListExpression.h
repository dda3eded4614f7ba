#ifndef TAVO_TRANSLATOR_AST_EXPR_LISTEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_LISTEXPRESSION_H

// The ordered list of expressions: comma expressions, call arguments,
// subscripts (separator ']', written i][j), declarator lists from the front
// end, the container of an initializer list, and (as a reference list) the
// active variables of a scope. The type of a list is its last element's.
//
// Ownership: built with LIST_OWNS_ELEMENTS the list deletes its elements
// when it is destroyed; with LIST_OF_REFERENCES it only refers to them. Unlinking an element (remove,
// replace, detachHead) never deletes it.

#include "oxr/OXRDList.h"
#include "translator/ast/Expression.h"

class DeclaratorList;
class DeclarationList;
class ListExpressionIterator;

class ListExpression : public Expression {
public:
    explicit ListExpression(int noDelete = LIST_OWNS_ELEMENTS);
    ListExpression(Expression& e, int noDelete);
    ~ListExpression() override = default;

    int isA() const override { return ISA_LIST_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    ChildHold childHold() const override { return exprs.isNoDelete() ? CHILDREN_REFERRED : CHILDREN_OWNED; }
    OXR* toOXR() override;
    Expression* findVar() override;
    DbType* buildType() const override;
    int prec() override { return PREC_COMMA; }
    Expression* removeDeadcode() override;
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    void addFirstExpr(Expression& e);
    void addLastExpr(Expression& e);
    // Element i (0-based), Expression::nil past the end.
    Expression& get(int i) const;
    // Element i; asking past the end is an internal error.
    Expression& getExpr(int i) const;
    int getCount() const { return exprs.getCount(); }
    // newE takes the place of oldE (inserted behind it, oldE unlinked);
    // oldE absent: newE appended. The same node twice changes nothing.
    void replace(Expression& newE, Expression& oldE);
    void remove(Expression& e);
    // Unlinks and returns the first element; Expression::nil when empty.
    Expression& detachHead();
    // Unlinks every element (none deleted): for a list whose elements now
    // belong to what was made of them, before the list itself is deleted.
    void detachAll();
    // A new iterator over the elements; the caller deletes it.
    ListExpressionIterator& getIter() const;
    void setSeparator(char c) { separator = c; }

    // A new owning declarator list: one declarator per element (the
    // elements themselves, not copies, become the declarator expressions).
    DeclaratorList& toDeclaratorList();
    // A new owning list of variable declarations, one per element, whose
    // specifier is the fundamental type of the element's variable.
    DeclarationList& toDeclarationList();

    OXRDList exprs;
    char separator;
};

// Canonicalizes an operand. When its value is used, a comma list is
// lowered: the elements before the last run first, each as a statement
// placed before the current statement, in order, and the last element,
// canonicalized, takes the list's place. For operands only, never for
// argument lists.
Expression* canonicalizeOperand(CanonicalState& cs, Expression* e, int flags);

// What of an expression statement's expression is left to canonicalize
// once its value is known to be discarded: casts to void are dropped and
// the leading elements of a comma list run as statements of their own
// before the current statement.
Expression* discardValue(CanonicalState& cs, Expression* e);

class ListExpressionIterator : public OXRDListIterator {
public:
    explicit ListExpressionIterator(const ListExpression& l) : OXRDListIterator(l.exprs) {}
    ~ListExpressionIterator() override = default;
    // The current element; moves on before the caller sees it.
    Expression* operator++(int) override { return static_cast<Expression*>(OXRDListIterator::operator++(0)); }
};

#endif
