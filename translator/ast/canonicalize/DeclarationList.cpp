#include "translator/ast/DeclarationList.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/CallExpression.h"

#include <cstring>
#include <string>
#include <vector>

#include "lib/Messages.h"
#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/Expression.h"
#include "translator/ast/expr/ArrayExpression.h"
#include "translator/ast/expr/LeafExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"
#include "translator/driver/RunView.h"

namespace {

bool isJumpTarget(Declaration& e) {
    int a = e.isA();
    return a == ISA_LABEL_STATEMENT || a == ISA_CASE_STATEMENT || a == ISA_DEFAULT_STATEMENT;
}

// Whether e is, or holds at any depth, a label a goto jumps to.
bool holdsJumpTarget(Declaration& e) {
    if (e.isA() == ISA_LABEL_STATEMENT) return true;
    return e.anyInTree([](Node& n) { return n.isA() == ISA_LABEL_STATEMENT; });
}

// The symbol a plain active variable declaration declares when it can be
// moved: no storage class, no initializer left, no size computed.
bool movableActive(Declaration& e) {
    if (e.isA() != ISA_VAR_DECLARATION || !e.pSpec || !e.isActive()) return false;
    if (e.pSpec->attributes & (DECL_SPEC_STATIC | DECL_SPEC_EXTERN | DECL_SPEC_TYPEDEF)) return false;
    auto& r = static_cast<VarDeclaration&>(e);
    for (int i = 0; r.getDeclarator(i); i++) {
        Declarator* d = r.getDeclarator(i);
        if (d->pInit && !d->pInit->isNull()) return false;
        if (d->pExpr && d->pExpr->anyInTree([](Node& c) {
                return c.isA() == ISA_ARRAY_EXPRESSION &&
                    static_cast<ArrayExpression&>(c).subscripts->anyInTree([](Node& x) {
                        return x.isA() == ISA_VAR_EXPRESSION || x.isA() == ISA_CALL_EXPRESSION;
                    });
            }))
            return false;
    }
    return true;
}

// Whether n reads a variable of another symbol than those of decl with the
// name of one of them.
bool readsNamesake(Node& n, VarDeclaration& decl) {
    return n.anyInTree([&decl](Node& c) {
        if (c.isA() != ISA_VAR_EXPRESSION) return false;
        DbSymbol* s = static_cast<VarExpression&>(c).getSymbol();
        const char* id = s ? getPdbSymbolIdentifier(s) : nullptr;
        if (!id) return false;
        for (int i = 0; decl.getDeclarator(i); i++) {
            DbSymbol* own = decl.getDeclarator(i)->getSymbol();
            const char* oid = own ? getPdbSymbolIdentifier(own) : nullptr;
            if (oid && !std::strcmp(oid, id) && own->identity() != s->identity()) return true;
        }
        return false;
    });
}

} // namespace

// Under pointer derivatives the run-time creates a variable where its
// declaration is passed. A goto or case label after a declaration in its
// block lets control reach the variable's scope without passing it: such a
// declaration moves up to the declarations ahead of the block's statements,
// where every entry into the block passes (its initializer was split off
// into an assignment, which stays where it was).
void DeclarationList::hoistJumpedDeclarations(CanonicalState& cs, DeclarationList& list) {
    Declaration& first = list.getFirstStatement();
    if (first.isNull()) return;
    std::vector<Declaration*> later;
    bool afterFirst = false;
    for (Declaration* e = &list.first(); !e->isNull(); e = &list.next(*e)) {
        if (e == &first) afterFirst = true;
        if (afterFirst && movableActive(*e)) later.push_back(e);
    }
    for (Declaration* e : later) {
        bool jumped = false;
        for (Declaration* n = &list.next(*e); !n->isNull() && !jumped; n = &list.next(*n))
            jumped = isJumpTarget(*n) || holdsJumpTarget(*n);
        if (!jumped) continue;
        // Moved up, it would hide a variable of its name read before it.
        bool hides = false;
        for (Declaration* p = &list.getFirstStatement(); p != e && !hides; p = &list.next(*p))
            hides = readsNamesake(*p, static_cast<VarDeclaration&>(*e));
        if (hides) {
            cs.setCurDecl(*e);
            Declarator* d = static_cast<VarDeclaration*>(e)->getDeclarator(0);
            const char* name = d ? getPdbSymbolIdentifier(d->getSymbol()) : nullptr;
            fatalAt(
                sourcePlace(cs),
                "under -p a goto or case label can jump over the declaration of the active variable %s, "
                "which is then declared ahead of its block's statements, where it would hide the variable "
                "of its name read before it: rename it",
                name ? name : "");
        }
        list.remove(*e);
        list.addDeclBefore(*e, &list.getFirstStatement());
    }
}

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
    if (cs.curFunc && runview::options().isOption(OPT_POINTER_DERIV)) hoistJumpedDeclarations(cs, *this);
    cs.popScope();
}
