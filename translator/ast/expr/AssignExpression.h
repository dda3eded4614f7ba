#ifndef TAVO_TRANSLATOR_AST_EXPR_ASSIGNEXPRESSION_H
#define TAVO_TRANSLATOR_AST_EXPR_ASSIGNEXPRESSION_H

// Assignments: the simple lhs = rhs and the compound assignments
// (+=, -=, *=, /=, %=, &=, |=, ^=, <<=, >>=).
//
// Active assignment statements are what augmentation links and replaces by
// module results, so canonicalization leaves only simple ones: a compound
// assignment becomes lhs = lhs op rhs (its left side canonicalized first
// with its value used, so side effects inside it run once), an active call
// on the right of an active left side receives the left side as its result
// target (procedure form), and an active assignment whose value is used is
// hoisted into a statement of its own. The type of an assignment is that of
// its left side; the sides are not owned (Node ownership rules).

#include "translator/ast/Expression.h"

class AssignExpression : public Expression {
public:
    // Inactive when lhs is inactive.
    AssignExpression(Expression& lhs, Expression& rhs);
    ~AssignExpression() override = default;

    int isA() const override { return ISA_ASSIGN_EXPRESSION; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    int isSideEffect() override { return 1; }
    // ASSGN_T with the two sides' trees as children.
    OXR* toOXR() override;
    Expression* findVar() override;
    DbType* buildType() const override;
    int prec() override { return PREC_ASSIGN; }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;
    // Active: placed before the current statement, a copy of lhs returned.
    // Inactive assignments stay where they are.
    Expression* pull(CanonicalState& cs, Expression* target) override;

    Expression* lhs;
    Expression* rhs;
};

class OpAssignExpression : public AssignExpression {
public:
    // opCode: ADD_T, SUB_T, MUL_T, DIV_T, OPC_AND_ASSIGN, OPC_OR_ASSIGN, OPC_MODULO,
    // OPC_SHIFT_LEFT, OPC_BIT_XOR, OPC_SHIFT_RIGHT.
    OpAssignExpression(Expression& lhs, Expression& rhs, int opCode);
    ~OpAssignExpression() override = default;

    Object* copy() const override;
    int prec() override { return PREC_ASSIGN; }
    int isLeftAssoc() override { return 0; }
    void unparse(std::string* buf, UnparseState& us) override;
    // Always gives way to a new simple assignment lhs = lhs op rhs (or to
    // what that canonicalizes into).
    Expression* canonicalize(CanonicalState& cs, int flags, Expression* target) override;

    int opCode;
};

// Under -m assoc a derivative lives at the address of its value, so a struct
// or union holding active values copied as a whole (assigned, initialized,
// returned) arrives without its derivatives: such a copy ends the run with
// the place and the construct. Nothing happens under the coupled model.
void refuseAssocStructCopy(CanonicalState& cs, Expression& value, const char* construct);

#endif
