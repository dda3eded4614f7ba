#include "translator/ast/expr/AssignExpression.h"

#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/OperatorTable.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/ListExpression.h"
#include "translator/ast/expr/OperatorExpression.h"
#include "translator/ast/expr/CallExpression.h"
#include "translator/ast/expr/InitListExpression.h"
#include "translator/ast/symbols/Type.h"
#include "lib/Messages.h"
#include "translator/driver/RunView.h"
#include "translator/driver/StateManager.h"

void refuseAssocStructCopy(CanonicalState& cs, Expression& value, const char* construct) {
    if (runview::options().getMapModel() != MAP_MODEL_ASSOC || value.isInactive() ||
        !holdsFloatingMembers(value.getType(0)))
        return;
    std::string place = sourcePlace(cs);
    fatalAt(place,
            "%s of a struct or union holding active values: under -m assoc its derivatives would stay "
            "with the original object",
            construct);
}

Expression* AssignExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    refuseAssocStructCopy(cs, *lhs, "an assignment or initialization");
    lhs = lhs->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    // A float object stores its value rounded: a wider call result goes
    // through a temporary of its own type first, and a float operation on
    // the right needs no rounding of its own.
    int storesFloat = lhs->isActive() && isPdbSingleFloat(lhs->getType(0));
    // y = f(x) with both active: the call delivers into y itself.
    if (rhs->isA() == ISA_CALL_EXPRESSION && rhs->isActive() && lhs->isActive() &&
        (!storesFloat || isPdbSingleFloat(rhs->getType(0)))) {
        cs.dropNode(*this);
        return rhs->canonicalize(cs, flags, lhs);
    }
    if (storesFloat && rhs->isA() == ISA_BINARY_OP_EXPRESSION) rhs->setFlag(NODE_STORED_ROUNDED);
    // y = (a, b): a runs first, as a statement; the module sees y = b.
    rhs = canonicalizeOperand(cs, rhs, flags | CANON_VALUE_USED);
    if (flags & CANON_VALUE_USED) return pull(cs, nullptr);
    return this;
}

Expression* AssignExpression::pull(CanonicalState& cs, Expression*) {
    if (!isActive()) return this;
    cs.addPred(*new ExpressionStatement(*this));
    return static_cast<Expression*>(lhs->copy());
}

// The left side is canonicalized with its value used before it is copied
// into the right side, so a side effect inside it (a[i++] += x) is hoisted
// once and both uses read the same element.
Expression* OpAssignExpression::canonicalize(CanonicalState& cs, int flags, Expression*) {
    int binary = compoundRow(opCode).compoundOp;
    lhs = lhs->canonicalize(cs, flags | CANON_VALUE_USED, nullptr);
    rhs = canonicalizeOperand(cs, rhs, flags | CANON_VALUE_USED);
    auto* op = new BinaryOpExpression(*static_cast<Expression*>(lhs->copy()), *rhs, binary, nullptr);
    auto* a = new AssignExpression(*lhs, *op);
    cs.dropNode(*this);
    return a->canonicalize(cs, flags, nullptr);
}
