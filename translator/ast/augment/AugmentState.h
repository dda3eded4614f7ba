#ifndef TAVO_TRANSLATOR_AST_AUGMENT_AUGMENTSTATE_H
#define TAVO_TRANSLATOR_AST_AUGMENT_AUGMENTSTATE_H

// The visit state of the augmentation walk of one translation unit.
//
// Beside the scope bookkeeping of VisitState it collects, per function, the
// links: one record per statement the modules are to differentiate, with
// the place where the result goes. It exports the linked statements as one
// tree for the module pass, keeps the statements made from the result, and
// holds the bindings sent with every pass (AugmentState::binds(), the run's).
//
// With pointer derivatives (-p) it also tracks, scope by scope, the active
// variables and the exits (return, break, continue, goto), and inserts the
// run-time calls that create and release their derivative objects.
// Variables at file level get their calls in the unit's init and final
// functions.
//
// Ownership: links are owned by the state and deleted when the function is
// left; controls are owned; results and the lists of a control only refer
// to nodes owned by the tree.

#include <vector>

#include "oxr/OXRDList.h"
#include "lib/OXRList.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/VisitState.h"

class OXR;
class Expression;
class Declaration;
class FuncDefinition;
class TranslationUnit;
class ReturnStatement;

// Bits of AugmentLink::groupFlags, set by the list walk.
enum LinkGroupFlag {
    LINK_FIRST = 1, // first link of a group
    LINK_LAST = 2 // last link of a group
};

// One statement linked for differentiation and the scope that holds it.
class AugmentLink : public Object {
public:
    AugmentLink(DeclarationList* list, Declaration* stmt, DoubleElement* cell, int kind)
        : list(list), stmt(stmt), cell(cell), kind(kind) {}
    ~AugmentLink() override = default;
    int isA() const override { return ISA_AUGMENT_LINK; }

    DeclarationList* list;
    Declaration* stmt;
    // The cell of `list` that holds stmt, so that the result is placed
    // without a search; NULL when the walk did not know it.
    DoubleElement* cell;
    int kind; // LinkKind
    int groupFlags = 0; // LinkGroupFlag bits
    DbStatement* origin = nullptr; // the user's statement, when known
};

// Values of AugmentControl::loopFlag: what kind of scope a control stands
// for. break stops at the nearest loop or switch body, continue at the
// nearest loop body, return at the function body.
enum ScopeKind {
    SCOPE_LOOP_BODY = 0,
    SCOPE_FUNCTION_BODY = 1,
    SCOPE_OTHER = 2,
    SCOPE_SWITCH_BODY = 3,
    SCOPE_UNIT = 4
};

// The active variables and exits of one open scope (pointer derivatives).
class AugmentControl : public Object {
public:
    AugmentControl() = default;
    ~AugmentControl() override = default;
    int isA() const override { return ISA_AUGMENT_CONTROL; }

    OXRDList vars{LIST_OF_REFERENCES}; // Expression: declarator expressions, in order
    std::vector<Declaration*> varDecls; // the declaration of each of vars
    DeclarationList exits{LIST_OF_REFERENCES}; // return/break/continue/goto; Declaration::nil = scope end
    int loopFlag = SCOPE_OTHER;
    DeclarationList* scope = nullptr; // the scope's list
};

class AugmentState : public VisitState {
public:
    // unit: the translation unit walked, whose init and final functions
    // receive the calls of file-level variables (may be NULL).
    explicit AugmentState(TranslationUnit* unit = nullptr);
    ~AugmentState() override;

    void pushScope(DeclarationList& list) override;
    void popScope() override;
    void enterFunc(FuncDefinition& f) override;
    // Also empties links, controls' references and results, resets curLink
    // and empties the pass's handle table.
    void leaveFunc() override;

    // Links curDecl, of the given LinkKind, in curScope; it becomes curLink.
    void addLink(int kind);
    // Pointer derivatives only: records an active variable (declared by
    // curDecl) / an exit in the innermost scope.
    void addActiveVar(Expression& v);
    void addExit(Declaration& d);
    // Pointer derivatives only: a static local of the current function
    // lives as long as a file-level variable, so it is treated as one. Its
    // declaration (curDecl) moves in front of the function, renamed when
    // its name is taken elsewhere in the file, and the init and final calls
    // of its active variables go to the unit's functions. Returns whether
    // it moved.
    bool moveStaticLocal(Declaration& decl, OXRDList& vars);
    // Pointer derivatives only: AD_PARAM_INIT of each active parameter
    // before the first statement of the current scope (the function body).
    void addParamInits(DeclarationList& params);
    // The links of the current function as one STMTS_T tree; in group mode
    // each group of two or more links is a nested STMTS_T. Starts a new
    // handle table.
    OXR* toOXR();
    // The user's statement of each tree of the last toOXR (NULL: unknown).
    std::vector<DbStatement*> treeOrigins;

    // Fills binds (module protocol; defined with the module manager).
    static void init();

    OXRDList links{LIST_OWNS_ELEMENTS}; // AugmentLink, in registration order (owned)
    OXRDList controls{LIST_OWNS_ELEMENTS}; // AugmentControl, innermost first (owned)
    AugmentLink* curLink = nullptr;
    DeclarationList results{LIST_OF_REFERENCES};
    TranslationUnit* pUnit;

    // StringPair: bindings sent with every pass of the run (TreeState).
    static OXRList& binds();

private:
    void addParamInit(Expression& v, Declaration& first);
    void addVarInits(AugmentControl& c);
    void addVarInit(Expression& v, Declaration& first);
    void addVarFinals(AugmentControl& c);
    void addVarFinal(Expression& v, Declaration& exit);
    // A return whose value reads a variable released before it: the value
    // goes into a temporary first, which the return reads.
    void keepReturnValue(ReturnStatement& r);
    // The run-time call of one variable: AD_*_INIT / AD_*_FINAL.
    Declaration* varCall(Expression& v, int init);
    // File-level variables: init and final calls go to the unit's
    // functions.
    void addUnitCalls(AugmentControl& c);
    // Whether the body being pushed is the body of a switch statement.
    bool isSwitchBody(DeclarationList& list) const;
    bool cplusplus() const;
    bool pointerDeriv() const;
};

#endif
