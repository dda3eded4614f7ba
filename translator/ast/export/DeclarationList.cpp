/*
 * Exports the declarations in list order under one group node, skipping any that yield null; an
 * empty list gives an empty group.
 */
#include "translator/ast/DeclarationList.h"

#include "oxr/OXR.h"
#include "translator/ast/Declaration.h"

OXR* DeclarationList::toOXR() {
    OXR* group = new OXR(STMTS_T, nullptr);
    OXRDListIterator it(decls);
    while (it) {
        OXR* child = static_cast<Declaration*>(it++)->toOXR();
        if (child) group->addLastChild(child);
    }
    return group;
}
