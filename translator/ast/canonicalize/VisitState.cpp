/*
 * Splits an initialization off its declaration and places it as a statement behind the
 * declarations that follow, ahead of the next real statement. The split fields remember the scope
 * and the first and last statement of the latest such run, so neighbouring declarations extend it
 * in source order. Leaving a function clears them.
 */
#include "translator/ast/VisitState.h"

#include "pdb/classes/dbclasses.h"
#include "pdb/db/db.h"
#include "translator/ast/Declaration.h"
#include "translator/driver/Driver.h"
#include "translator/frontend/TranslationUnit.h"

Declaration* CanonicalState::firstStatementAfter(Declaration* d) const {
    if (!curScope || !d) return nullptr;
    for (Declaration* e = &curScope->next(*d); !e->isNull(); e = &curScope->next(*e))
        if (!e->isDecl()) return e;
    return nullptr;
}

bool CanonicalState::followsSplit() {
    if (!curScope || curScope != splitScope || !curDecl) return false;
    return firstStatementAfter(curDecl) == splitFirst;
}

void CanonicalState::addStatement(Declaration& s, int canonicalizeFirst) {
    // A file-level static's initialization runs once, in the unit's init
    // function.
    if (!curFunc && curDecl && (curDecl->pSpec->attributes & DECLSPEC_STATIC)) {
        addInitStatement(s);
        return;
    }
    // The declaration is no longer initialized but assigned: a const
    // qualifier of its own would forbid the assignment.
    if (curDecl && !curDecl->pSpec->isNull() && curDecl->pSpec->type)
        curDecl->pSpec->type = curDecl->pSpec->type->maskDescriptors(~DECL_SPEC_CONST, 0, nullptr);
    // Tested and saved before s is canonicalized, since that step may add statements and move the
    // split fields.
    bool sameRun = followsSplit();
    DeclarationList* savedScope = splitScope;
    Declaration* savedFirst = splitFirst;
    Declaration* savedLast = splitLast;

    DeclarationList scratch(1);
    if (canonicalizeFirst) {
        pushScope(scratch);
        s.canonicalize(*this);
        popScope();
    }
    // What s hoisted is already in scratch, so s comes last and runs after it.
    scratch.add(s);
    if (!curScope) {
        initStmts.moveDeclListAfter(scratch, nullptr);
        return;
    }
    Declaration* first = &scratch.first();
    // For declarations a, b and a statement x, a's assignment goes before x. b then finds that
    // assignment as its first following statement, so its own goes after savedLast: a, b, a=, b=,
    // x.
    if (sameRun) {
        curScope->moveDeclListAfter(scratch, savedLast);
        splitScope = savedScope;
        splitFirst = savedFirst;
    } else {
        Declaration* anchor = firstStatementAfter(curDecl);
        if (anchor)
            curScope->moveDeclListBefore(scratch, anchor);
        else
            curScope->moveDeclListAfter(scratch, nullptr);
        splitScope = curScope;
        splitFirst = first;
    }
    splitLast = &s;
}

void CanonicalState::addInitStatement(Declaration& s) {
    pUnit->addToInitFunc(s);
}

void CanonicalState::leaveFunc() {
    VisitState::leaveFunc();
    splitScope = nullptr;
    splitFirst = splitLast = nullptr;
}
