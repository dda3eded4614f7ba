#include "translator/ast/expr/CallExpression.h"

#include "oxr/OXR.h"
#include "translator/ast/export/HandleTable.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/symbols/PdbSymbolFlags.h"

// The name exported is the symbol's name now: a -G rename counts, the
// prefix that output adds later does not. A method call exports as a call
// of its member function; the object is not part of it.
OXR* CallExpression::toOXR() {
    OXR* name = new OXR(NAME_T);
    const char* id = getPdbSymbolIdentifier(getSymbol());
    name->addAttr(NAME_A, id ? id : "");
    ListExpression* l = argList();
    OXR* n;
    if (isIntrinsic() && l && l->getCount() > 0) {
        // Procedure form: the first argument is the result target, so the
        // module sees target, operands.
        n = new OXR(INTRINSIC_T);
        n->addAttr(ARITY_A, isFlag(NODE_BINARY_INTRINSIC) ? 2 : 1);
        n->addChild(name);
        Expression& first = l->detachHead();
        n->addChild(first.toOXR());
        n->addChild(l->toOXR());
        l->addFirstExpr(first);
    } else {
        n = new OXR(CALL_T);
        n->addChild(name);
        n->addChild(l ? l->toOXR() : new OXR(LIST_T));
    }
    n->addAttr(LINK_A, HandleTable::add(this));
    return n;
}
