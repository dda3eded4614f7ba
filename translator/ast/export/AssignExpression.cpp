#include "translator/ast/expr/AssignExpression.h"

#include "oxr/OXR.h"

// The compound form is never exported: canonicalization has rewritten every
// compound assignment before statements are exported.
OXR* AssignExpression::toOXR() {
    OXR* n = new OXR(ASSGN_T);
    n->addChild(lhs->toOXR());
    n->addChild(rhs->toOXR());
    return n;
}
