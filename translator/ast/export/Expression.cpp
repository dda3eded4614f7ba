#include "translator/ast/Expression.h"

#include "oxr/OXR.h"
#include "translator/ast/export/HandleTable.h"

const char* const SIDE_EFFECT_A = "SIDE_EFFECT_A";

// Handles, never addresses: a module result names the node by a small
// integer that the reader checks against this pass's table.
static OXR* handleNode(Expression& e, int nodeType) {
    int h = HandleTable::add(&e);
    OXR* n = new OXR(nodeType);
    n->addAttr(NAME_A, h);
    n->addAttr(LINK_A, h);
    return n;
}

OXR* exportVariableLike(Expression& e) { return handleNode(e, e.isActive() ? VAR_T : LOC_T); }

OXR* exportOpaque(Expression& e, int sideEffect) {
    OXR* n = handleNode(e, LOC_T);
    if (sideEffect) n->addAttr(SIDE_EFFECT_A, 0);
    return n;
}
