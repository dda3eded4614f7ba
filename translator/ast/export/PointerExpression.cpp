/*
 * Exports pointer, cast, type and construction expressions without descending into their operands
 * here: some go through exportVariableLike, others through exportOpaque, and an address becomes a
 * childless LOC_T.
 */
#include "translator/ast/expr/PointerExpression.h"

#include "oxr/OXR.h"
#include "translator/ast/export/HandleTable.h"

OXR* DerefExpression::toOXR() { return exportVariableLike(*this); }
OXR* MemberExpression::toOXR() { return exportVariableLike(*this); }
OXR* CastExpression::toOXR() { return exportVariableLike(*this); }

// An address carries no derivative: LOC_T with its handle only.
OXR* AddressExpression::toOXR() {
    OXR* n = new OXR(LOC_T);
    // Each export takes a new handle, so one address exported twice gets two links, both leading
    // back to this node until the table is cleared.
    n->addAttr(LINK_A, HandleTable::add(this));
    return n;
}

OXR* TypeExpression::toOXR() { return exportOpaque(*this, 0); }
OXR* SizeofExpression::toOXR() { return exportOpaque(*this, 0); }
OXR* ConstructExpression::toOXR() { return exportOpaque(*this, 1); }
OXR* NewExpression::toOXR() { return exportOpaque(*this, 1); }
OXR* DeclExpression::toOXR() { return exportOpaque(*this, 1); }
