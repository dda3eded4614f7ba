#ifndef TAVO_TRANSLATOR_AST_CANONICALIZE_CANONICALSTATE_H
#define TAVO_TRANSLATOR_AST_CANONICALIZE_CANONICALSTATE_H

// The visit state of the canonicalization walk of one translation unit:
// where split-off initializations go, and the functions that stand for
// intrinsics used as values.

#include <set>
#include <vector>

#include "translator/ast/VisitState.h"

class TranslationUnit;
class DbSymbol;

class CanonicalState : public VisitState {
public:
    explicit CanonicalState(TranslationUnit& unit) : VisitState(VISIT_CANONICALIZE), pUnit(&unit) {}
    // Frees the nodes dropped during the walk.
    ~CanonicalState() override;

    // An expression node that its canonical form replaced and that nothing
    // holds any more (its children live on in the new form): freed, alone,
    // when the walk is over, since the caller may still compare it with
    // the elements of its list. Never a list.
    void dropNode(Node& n) { dropped.push_back(&n); }

    // Places an initialization statement split off the current declaration
    // in the declaration's own scope, before the first statement that
    // follows the declaration (after the initializations split off the
    // declarations before it in the same run), so declarations stay ahead
    // of statements and a declaration in a loop body is initialized on
    // every iteration; under C++, right after the declaration. Canonicalized
    // first, its hoisted statements before it, when canonicalizeFirst is
    // set.
    void addStatement(Declaration& s, int canonicalizeFirst);
    // Appends s to the unit's init function.
    void addInitStatement(Declaration& s);
    // Set while the initializer of an object of static storage is split
    // under -p: addStatement then gives its statements to the init
    // function, after the objects' creation, to be differentiated there.
    bool valuesAtInit = false;
    // The objects of static storage whose values the init function assigns
    // (by symbol identity): a later tentative definition without an
    // initializer gives them no zeros after those values.
    std::vector<const void*> valuedAtInit;
    // Whether an earlier declaration of the current run of declarations
    // (under C++, an earlier declarator of the current declaration) had its
    // initialization split off: a later initializer must then wait for it
    // and be split as well.
    bool followsSplit();
    // Under C, moves the current declaration d (whose size may read a
    // variable of the run) behind the initializations split off so far,
    // where the walk meets it again: a variable-length array is sized where
    // it is declared. Later initializations of the run follow it.
    void placeAfterSplits(Declaration& d);
    // Places d, the later declarators of the current declaration that must
    // wait for the earlier ones, after the initializations split off so
    // far in the current run (and the later ones follow it), or right
    // after the current declaration when there are none.
    void placeAfterEarlier(Declaration& d);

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
    // Under -t, for function f that the unit declares under a library's
    // name and does not define (SymbolState::forwardedFunctions): notes,
    // on its first use, that the unit defines it weakly as a call of the
    // library's function, with the library's derivative rule where it has
    // one; placeFunctionValues puts the definition at the unit's end.
    void forwardFunction(DbSymbol* f);
    // Declares the temporaries of the values the init function assigns
    // (see valuesAtInit) at the head of its body; run once the unit's own
    // elements are done.
    void placeInitTemporaries();

    TranslationUnit* pUnit;

private:
    Declaration* firstStatementAfter(Declaration* d) const;

    std::vector<Node*> dropped;
    // The init function's own temporaries and their counters, in place of
    // those of the function walked while its values are canonicalized.
    DeclarationList initTemps{LIST_OF_REFERENCES};
    OXRDList initTempCounters{LIST_OWNS_ELEMENTS};
    void swapInitTemporaries();
    bool initValuesWalked = false; // the init function's temporaries are in place

    DeclarationList* splitScope = nullptr; // scope of the last run of split initializations
    Declaration* splitFirst = nullptr; // its first and last statement
    Declaration* splitLast = nullptr;
    Declaration* splitDecl = nullptr; // under C++, the declaration split last
    struct FunctionValue {
        DbSymbol* function;
        DbSymbol* wrapper;
        Declaration* definition;
        Declaration* before; // the file-level element that first used it
    };
    std::vector<FunctionValue> functionValues;
    // The functions forwardFunction has defined, and the definitions not
    // yet placed.
    std::set<DbSymbol*> forwardedMade;
    std::vector<Declaration*> forwarders;
};

#endif
