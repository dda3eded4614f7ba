#ifndef TAVO_TRANSLATOR_AST_EXPRESSIONSTATEMENT_H
#define TAVO_TRANSLATOR_AST_EXPRESSIONSTATEMENT_H

// The statement that carries the program's computations and the only one
// that is linked for differentiation: an active assignment or an intrinsic
// call registers an augmentation link and receives the module's result.

#include "translator/ast/Statement.h"

class Expression;
class AugmentState;

// Kind of an augmentation link: where the module result is placed.
enum LinkKind {
    LINK_KIND_ASSIGN = 0, // active assignment: the result replaces it
    LINK_KIND_CALL = 1, // intrinsic call left as written: result before it
    LINK_KIND_INTRINSIC = 2 // intrinsic call converted to its macro: result after it
};

// Whether a statement of expression e alone is linked for differentiation:
// an active assignment or a call of an intrinsic function.
bool isLinkedExpression(Expression& e);

class ExpressionStatement : public Statement {
public:
    // A list expression of exactly one element is replaced by the element
    // (the list object is deleted).
    explicit ExpressionStatement(Expression& e);
    ~ExpressionStatement() override = default;

    int isA() const override { return ISA_EXPRESSION_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    // 1 when the statement registered a link.
    int augment(AugmentState& as) override;
    OXR* toOXR() override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    // Turns an intrinsic call in procedure form into a call of its
    // derivative macro with partial-derivative temporaries.
    void convertIntrinsic(AugmentState& as);

    // "AD_INTRINSIC_<ORDER>_<NAME>_D"; fatal for orders other than 0, 1, 2.
    static std::string intrinsicMacroName(const char* function, int order);

    Expression* expr;
};

#endif
