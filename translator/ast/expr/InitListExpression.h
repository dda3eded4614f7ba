#ifndef TAVO_TRANSLATOR_AST_EXPR_INITLISTEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_INITLISTEXPRESSION_H

// A brace initializer {a, b, ...} around a ListExpression. Augmentation
// wraps the elements that initialize floating objects of an active array or
// structure in the initializer call, so the generated program can
// initialize objects of the active type from plain values.

#include "translator/ast/Expression.h"

class ListExpression;

class InitListExpression : public Expression {
public:
    // e must be a ListExpression; anything else is an internal error.
    explicit InitListExpression(Expression& e);
    ~InitListExpression() override = default;

    int isA() const override { return ISA_INIT_LIST_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    OXR* toOXR() override;
    DbType* buildType() const override;
    int prec() override { return PREC_BRACED; }
    void unparse(std::string* buf, UnparseState& us) override;
    // Elements are canonicalized with their value used: a call of a
    // function in procedure form must not stay in function form.
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;
    // Wraps, by the element types of the stored type when there is one,
    // else by the constants' own types.
    void augment(AugmentState& as) override;

    // Wraps every element that initializes a floating object of `target`
    // (the declared type of the initialized object: an array, a struct or a
    // floating scalar), recursing into nested lists. A NULL target wraps the
    // active constants. Returns the number of elements wrapped.
    int wrapElements(DbType* target);
    // 1 when every element (nested lists included) is a constant, a unary
    // minus over a constant, or a nested list of such.
    int isConstantList();
    // For the initializer of an object declared in a block that is active
    // or follows a split initialization: every non-constant element that
    // initializes a floating object or a structure, and every later
    // non-constant element (all of them after a split initialization), is
    // replaced by a zero in the list and assigned after the declaration
    // instead (object[i] = e, object.m = e; cs.addStatement), in order, so
    // that its derivative is computed and it reads what the assignments
    // before it assign. objectType is the declared type of object. Returns
    // the number of assignments made.
    int splitNonConstant(Expression& object, DbType* objectType, CanonicalState& cs);
    // Under -p: every scalar of the active array object, the zeros the
    // list leaves out too, assigned after the declaration; false (nothing
    // done) when the object is no array of floating values.
    bool splitForCreation(Expression& object, DbType* objectType, CanonicalState& cs);

    ListExpression* elements;
};

// Frees the braces written around a scalar: `braces` is a chain of
// one-element lists ending in `inner`, which is unlinked first and lives on.
void releaseBraces(Expression& braces, Expression& inner);

// 1 for a constant, or a unary minus over a constant (-2.0 is a constant
// to the initializer rules).
int isConstantExpression(Expression& e);

// 1 when t is a structure, union or class with a floating member, at any depth of
// members and member arrays (typedef names seen through).
bool holdsFloatingMembers(DbType* t, int depth = 0);
// Whether the structure or union behind t (through arrays and typedef
// names) has a const member at any depth: its list cannot become
// assignments.
bool holdsConstMembers(DbType* t, int depth = 0);

// What one element of a brace initializer initializes: a type, and, for a
// database array type of several dimensions, how many of them are still to
// be taken apart (0: the type as it is).
// The class with a constructor of its own whose objects t holds (through
// arrays and typedef names); NULL when there is none.
DbSymbol* classWithConstructor(DbType* t);

struct InitTarget {
    DbType* type = nullptr;
    int dims = 0;

    bool isKnown() const { return type != nullptr; }
    // Neither an array nor a structure: one scalar object.
    bool isScalar() const;
    bool isFloating() const;
    // A (still) array target: its elements are reached by subscripts.
    bool isArray() const;
    // The member that element i initializes when this is a structure or
    // union target; NULL otherwise.
    DbSymbol* field(int i) const;
    // The target of element i of a list that initializes this target; an
    // unknown target when there is none (beyond the fields of a structure,
    // or a type that is not an aggregate).
    InitTarget element(int i) const;
    // How many elements a list for this target takes: the outer extent of
    // an array when it is written as an integer, the members of a
    // structure (one for a union); -1 when unknown.
    long count() const;
};

#endif
