#include "translator/ast/Expression.h"

#include "oxr/OXR.h"
#include "translator/ast/export/HandleTable.h"

const char* const SIDE_EFFECT_A = "SIDE_EFFECT_A";

// Handles, never addresses: a module result names the node by a small
// integer that the reader checks against this pass's table. A variable-like
// leaf is named by its variable (HandleTable::nameOf), an opaque one by
// itself.
static OXR* handleNode(Expression& e, int nodeType, bool variable) {
    int h = HandleTable::add(&e);
    OXR* n = new OXR(nodeType);
    n->addAttr(NAME_A, variable ? HandleTable::nameOf(e, h) : h);
    n->addAttr(LINK_A, h);
    return n;
}

OXR* exportVariableLike(Expression& e) { return handleNode(e, e.isActive() ? VAR_T : LOC_T, true); }

OXR* exportOpaque(Expression& e, int sideEffect) {
    OXR* n = handleNode(e, LOC_T, false);
    if (sideEffect) n->addAttr(SIDE_EFFECT_A, 0);
    return n;
}
