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
#include "lib/OXRString.h"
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
    VisitLink(DeclarationList* scope, Declaration* decl, DoubleElement* cell)
        : pScope(scope), pDecl(decl), pCell(cell) {}
    ~VisitLink() override = default;
    int isA() const override { return ISA_VISIT_LINK; }

    DeclarationList* pScope;
    Declaration* pDecl;
    DoubleElement* pCell;
};

// Which walk a visit state serves: the visitMode of its constructor.
enum {
    VISIT_CANONICALIZE = 0,
    // Double temporaries are then always inactive.
    VISIT_AUGMENT_AND_OUTPUT = 1
};

class VisitState {
public:
    // VISIT_CANONICALIZE or VISIT_AUGMENT_AND_OUTPUT.
    explicit VisitState(int visitMode);
    virtual ~VisitState();
    VisitState(const VisitState&) = delete;
    VisitState& operator=(const VisitState&) = delete;

    virtual void pushScope(DeclarationList& list);
    virtual void popScope();
    virtual void enterFunc(FuncDefinition& f);
    virtual void leaveFunc();

    // cell: the cell of curScope that holds d, when the caller walks that
    // list; statements placed before d then go there without a search.
    void setCurDecl(Declaration& d, DoubleElement* cell = nullptr);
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
    // A new temporary object of class type, declared before the current
    // element with init as its initializer: a class need not have a
    // constructor without arguments.
    Expression* tempObject(DbType* type, Expression& init);
    // Next number of a per-function counter of `kind` (shared with the
    // temporaries' counters), for names the walks invent.
    int nextNumber(const char* kind);
    // "%s%s_%d" of the prefix, kind and number, the number moved past
    // those that would give a name the program uses.
    static std::string tempName(const char* kind, int num);

    int visitMode;
    DeclarationList* curScope = nullptr;
    FuncDefinition* curFunc = nullptr;
    DeclarationList tempDecls{LIST_OF_REFERENCES};
    Declaration* curDecl = nullptr;
    // The cell of curDecl in curCellScope (see setCurDecl); a caller that
    // unlinks curDecl from its scope clears it.
    DoubleElement* curCell = nullptr;
    DeclarationList* curCellScope = nullptr;
    DeclarationList* savedScope = nullptr;
    DeclarationList initStmts{LIST_OF_REFERENCES};
    OXRDList scopeStack{LIST_OF_REFERENCES};
    OXRDList tempCounters{LIST_OWNS_ELEMENTS}; // StringNum: the kind, the last number given

protected:
    // curCell, when it still holds curDecl in the current scope.
    DoubleElement* currentCell() const;
    // Last element addSucc placed after curDecl, so later ones follow it.
    Declaration* lastSucc = nullptr;

private:
    StringNum* counter(const char* kind);
};

#endif
