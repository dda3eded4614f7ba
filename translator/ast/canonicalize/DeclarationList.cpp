#include "translator/ast/DeclarationList.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/CallExpression.h"

void DeclarationList::canonicalize(CanonicalState& cs) {
    if (isNull()) return;
    cs.pushScope(*this);
    // The iterator has moved past e before e is processed, so what the
    // processing inserts around e is not visited here.
    OXRDListIterator it(decls);
    while (it) {
        DoubleElement* cell = it.cell();
        auto* e = static_cast<Declaration*>(it++);
        cs.setCurDecl(*e, cell);
        // Statements from the source only: those canonicalization made
        // read temporaries, not what the user wrote.
        if (cs.curFunc && e->pdbStmt) noteZeroDerivatives(cs, *e);
        Declaration* r = e->canonicalize(cs);
        if (r != e) replace(r, *e);
    }
    cs.popScope();
}
