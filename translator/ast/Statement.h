#ifndef TAVO_TRANSLATOR_AST_STATEMENT_H
#define TAVO_TRANSLATOR_AST_STATEMENT_H

// Statements: elements of bodies, told apart from declarations by isDecl().
// A statement points to its expressions and lists without owning them. A
// body given as the absent list is replaced by a new owning empty list, so
// statements moved into a body never land in the shared nil list; an absent
// else part stays absent.

#include <string>

#include "lib/OXRString.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"

class Expression;
class ListExpression;
class ExpressionStatement;
class DbLabel;
class DbSymbol;

class Statement : public Declaration {
public:
    Statement() = default;
    ~Statement() override = default;

    int isA() const override { return ISA_STATEMENT; }
    int isDecl() override { return 0; }
    // Augments the statement's bodies.
    int augment(AugmentState& as) override;
    // Never reached for a plain Statement.
    void unparse(std::string* buf, UnparseState& us) override;

    // A new expression statement calling sym with args / with one argument.
    static ExpressionStatement* buildCall(DbSymbol* sym, ListExpression& args);
    static ExpressionStatement* buildCall(DbSymbol* sym, Expression& arg);

protected:
    // `l` itself, or a new owning empty list when `l` is the absent list.
    static DeclarationList& ownBody(DeclarationList& l);
};

class ForStatement : public Statement {
public:
    ForStatement(Expression& init, Expression& cond, Expression& step, DeclarationList& body);
    int isA() const override { return ISA_FOR_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* init;
    Expression* cond;
    Expression* step;
    DeclarationList* body;
    // The loop hints written before the loop (#pragma GCC unroll 4), one a
    // line; empty when it has none.
    OXRString pragmas;
};

class DoWhileStatement : public Statement {
public:
    DoWhileStatement(Expression& cond, DeclarationList& body);
    int isA() const override { return ISA_DO_WHILE_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* cond;
    DeclarationList* body;
    // The loop hints written before the loop (#pragma GCC unroll 4), one a
    // line; empty when it has none.
    OXRString pragmas;
};

class WhileStatement : public Statement {
public:
    WhileStatement(Expression& cond, DeclarationList& body);
    int isA() const override { return ISA_WHILE_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* cond;
    DeclarationList* body;
    // The loop hints written before the loop (#pragma GCC unroll 4), one a
    // line; empty when it has none.
    OXRString pragmas;
};

class BlockStatement : public Statement {
public:
    explicit BlockStatement(DeclarationList& body);
    int isA() const override { return ISA_BLOCK_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;

    DeclarationList* body;
};

class IfStatement : public Statement {
public:
    // elsePart is DeclarationList::nil when there is no else branch.
    IfStatement(Expression& cond, DeclarationList& thenPart, DeclarationList& elsePart);
    int isA() const override { return ISA_IF_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* cond;
    DeclarationList* thenPart;
    DeclarationList* elsePart;
};

class SwitchStatement : public Statement {
public:
    SwitchStatement(Expression& expr, DeclarationList& body);
    int isA() const override { return ISA_SWITCH_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* expr;
    DeclarationList* body;
};

class ReturnStatement : public Statement {
public:
    // Expression::nil for a bare return.
    explicit ReturnStatement(Expression& expr) : expr(&expr) {}
    int isA() const override { return ISA_RETURN_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    Declaration* canonicalize(CanonicalState& cs) override;
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;
    int containsSideEffect();

    Expression* expr;
};

class CaseStatement : public Statement {
public:
    explicit CaseStatement(Expression& expr) : expr(&expr) {}
    int isA() const override { return ISA_CASE_STATEMENT; }
    Object* copy() const override;
    void forEachChild(const ChildVisitor& f) override;
    void unparse(std::string* buf, UnparseState& us) override;

    Expression* expr;
};

// A continue of a loop whose next test needs statements at the end of its
// body jumps to a label before them (written "goto target;"); it still
// leaves the scopes a continue leaves.
class ContinueStatement : public Statement {
public:
    ContinueStatement() = default;
    explicit ContinueStatement(const char* target) : target(target) {}
    int isA() const override { return ISA_CONTINUE_STATEMENT; }
    Object* copy() const override;
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;

    OXRString target; // empty: an ordinary continue
};

class BreakStatement : public Statement {
public:
    int isA() const override { return ISA_BREAK_STATEMENT; }
    Object* copy() const override;
    int augment(AugmentState& as) override;
    void unparse(std::string* buf, UnparseState& us) override;
};

class DefaultStatement : public Statement {
public:
    int isA() const override { return ISA_DEFAULT_STATEMENT; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;
};

// A label is named by its database label record; a label the translator
// makes itself (for a redirected continue) has no record and carries its
// own name.
class LabelStatement : public Statement {
public:
    explicit LabelStatement(DbLabel* label) : label(label) {}
    explicit LabelStatement(const char* name) : label(nullptr), name(name) {}
    int isA() const override { return ISA_LABEL_STATEMENT; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;
    // The label's name; fatal when it has none.
    std::string getName() const;

    DbLabel* label;
    OXRString name;
};

class GotoStatement : public Statement {
public:
    explicit GotoStatement(DbLabel* label) : label(label) {}
    int isA() const override { return ISA_GOTO_STATEMENT; }
    // Pointer derivatives: an exit of the scopes its label is not in.
    int augment(AugmentState& as) override;
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;
    std::string getName() const;

    DbLabel* label;
};

// Written from its database statement (pdbStmt).
class PdbStatement : public Statement {
public:
    int isA() const override { return ISA_PDB_STATEMENT; }
    Object* copy() const override;
    void unparse(std::string* buf, UnparseState& us) override;
};

#endif
