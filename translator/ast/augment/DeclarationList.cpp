#include "translator/ast/DeclarationList.h"

#include "translator/ast/Declaration.h"
#include "translator/ast/augment/AugmentState.h"

// Each run of consecutive linked assignments of this scope forms a group
// (LINK_FIRST on its first link, LINK_LAST on its last); an intrinsic call
// is a group by itself. Only links that this scope's own elements
// registered are marked: a run is never closed on a link of a nested scope
// or of another function.
void DeclarationList::augment(AugmentState& as) {
    if (isNull()) return;
    as.pushScope(*this);
    bool inRun = false;
    AugmentLink* last = nullptr;
    OXRDListIterator it(decls);
    while (it) {
        DoubleElement* cell = it.cell();
        auto* e = static_cast<Declaration*>(it++);
        as.setCurDecl(*e, cell);
        AugmentLink* before = as.curLink;
        int r = e->augment(as);
        AugmentLink* after = as.curLink;
        if (!r || !after || after == before) {
            if (inRun && last) last->groupFlags |= LINK_LAST;
            inRun = false;
            continue;
        }
        if (after->kind != LINK_KIND_ASSIGN) {
            if (inRun && last) last->groupFlags |= LINK_LAST;
            after->groupFlags |= LINK_FIRST | LINK_LAST;
            inRun = false;
        } else {
            if (!inRun) after->groupFlags |= LINK_FIRST;
            inRun = true;
        }
        last = after;
    }
    if (inRun && last) last->groupFlags |= LINK_LAST;
    as.popScope();
}
