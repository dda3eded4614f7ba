/*
 * Exports a list as LIST_T with its elements' trees as children; an empty list gives a childless
 * node.
 */
#include "translator/ast/expr/ListExpression.h"

#include "oxr/OXR.h"

OXR* ListExpression::toOXR() {
    OXR* n = new OXR(LIST_T);
    ListExpressionIterator it(*this);
    while (it) n->addLastChild(it++->toOXR());
    return n;
}
