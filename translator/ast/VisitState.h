#ifndef TAVO_TRANSLATOR_AST_VISITSTATE_H
#define TAVO_TRANSLATOR_AST_VISITSTATE_H

// The state every walk over the tree carries: the scope being walked, the
// element being visited in it, the function being walked, and where new
// statements and declarations go. Also owns the per-function temporaries
// (named "%s%s_%d" from the prefix, the kind and the number, skipping the
// numbers whose names the program uses).

#include <string>
#include <vector>

#include "oxr/OXRDList.h"
#include "oxr/OXRString.h"
#include "translator/ast/DeclarationList.h"

class Declaration;
class FuncDefinition;
class Expression;
class TranslationUnit;
class DbType;
class DbStatement;
class DbSymbol;

// One saved outer scope and the element that was current in it.
class VisitLink : public Object {
public:
    VisitLink(DeclarationList* scope, Declaration* decl) : pScope(scope), pDecl(decl) {}
    ~VisitLink() override = default;
    int isA() const override { return ISA_VISIT_LINK; }

    DeclarationList* pScope;
    Declaration* pDecl;
};

class VisitState {
public:
    // 0 canonicalization; 1 augmentation and output (double temporaries are
    // then always inactive).
    explicit VisitState(int visitMode);
    virtual ~VisitState();
    VisitState(const VisitState&) = delete;
    VisitState& operator=(const VisitState&) = delete;

    virtual void pushScope(DeclarationList& list);
    virtual void popScope();
    virtual void enterFunc(FuncDefinition& f);
    virtual void leaveFunc();

    void setCurDecl(Declaration& d);
    // Before the current element; at the end of the scope when there is
    // none. Successive calls keep their order.
    void addPred(Declaration& d);
    // After the current element (after what earlier addSucc calls for the
    // same element put there); at the end when there is none.
    void addSucc(Declaration& d);
    void addPredListCopy(DeclarationList& l);
    // The user's statement being walked: the current element's own, or
    // the one it was made for, else the nearest enclosing element's; NULL
    // when none is known.
    DbStatement* sourceStmt() const;
    void addSuccListCopy(DeclarationList& l);

    // Temporary number `num` of `kind` (-1: the next one), created when new;
    // a number given before in this function returns a fresh copy.
    Expression* tempVar(DbType* type, const char* kind = "var", int num = -1, int inactive = 0);
    Expression* tempVarCreate(DbType* type, const char* kind, int num, int inactive);
    // Next number of a per-function counter of `kind` (shared with the
    // temporaries' counters), for names the walks invent.
    int nextNumber(const char* kind);
    // "%s%s_%d" of the prefix, kind and number, the number moved past
    // those that would give a name the program uses.
    static std::string tempName(const char* kind, int num);

    int visitMode;
    DeclarationList* curScope = nullptr;
    FuncDefinition* curFunc = nullptr;
    DeclarationList tempDecls{1};
    Declaration* curDecl = nullptr;
    DeclarationList* savedScope = nullptr;
    DeclarationList initStmts{1};
    OXRDList scopeStack{1};
    OXRDList tempCounters{0}; // StringNum: the kind, the last number given

protected:
    // Last element addSucc placed after curDecl, so later ones follow it.
    Declaration* lastSucc = nullptr;

private:
    StringNum* counter(const char* kind);
};

class CanonicalState : public VisitState {
public:
    explicit CanonicalState(TranslationUnit& unit) : VisitState(0), pUnit(&unit) {}
    ~CanonicalState() override = default;

    // Places an initialization statement split off the current declaration
    // in the declaration's own scope, before the first statement that
    // follows the declaration (after the initializations split off the
    // declarations before it in the same run), so declarations stay ahead
    // of statements and a declaration in a loop body is initialized on
    // every iteration. Canonicalized first, its hoisted statements before
    // it, when canonicalizeFirst is set.
    void addStatement(Declaration& s, int canonicalizeFirst);
    // Appends s to the unit's init function.
    void addInitStatement(Declaration& s);
    // Whether an earlier declaration of the current run of declarations had
    // its initialization split off: a later initializer must then wait for
    // it and be split as well.
    bool followsSplit();

    void leaveFunc() override;

    // The name of a function of this unit that does what function f
    // (intrinsic or untranslated, with a floating result) does, in the
    // procedure form that pointers to such functions take: f used as a
    // value (double (*fp)(double) = sin) is replaced by it. Made on first
    // use, placed before the file-level element that first needs it by
    // placeFunctionValues.
    DbSymbol* functionValue(DbSymbol* f);
    // Puts the functions made by functionValue into the unit and
    // canonicalizes them; run once the unit's own elements are done.
    void placeFunctionValues();

    TranslationUnit* pUnit;

private:
    Declaration* firstStatementAfter(Declaration* d) const;

    DeclarationList* splitScope = nullptr; // scope of the last run of split initializations
    Declaration* splitFirst = nullptr; // its first and last statement
    Declaration* splitLast = nullptr;
    struct FunctionValue {
        DbSymbol* function;
        DbSymbol* wrapper;
        Declaration* definition;
        Declaration* before; // the file-level element that first used it
    };
    std::vector<FunctionValue> functionValues;
};

#endif
