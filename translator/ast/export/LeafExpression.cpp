/*
 * Exports leaves: a constant travels as its text without a handle, a variable through
 * exportVariableLike.
 */
#include "translator/ast/expr/LeafExpression.h"

#include "oxr/OXR.h"

OXR* ConstExpression::toOXR() {
    OXR* n = new OXR(CONST_T);
    n->addAttr(VALUE_A, text);
    return n;
}

OXR* VarExpression::toOXR() { return exportVariableLike(*this); }
