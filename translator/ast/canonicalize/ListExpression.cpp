#include "translator/ast/expr/ListExpression.h"

#include "pdb/db/variants.h"
#include "translator/ast/ExpressionStatement.h"
#include "translator/ast/canonicalize/CanonicalState.h"
#include "translator/ast/expr/PointerExpression.h"
#include "translator/ast/symbols/Type.h"

Expression* ListExpression::canonicalize(CanonicalState& cs, int flags, Expression* target) {
    ListExpressionIterator it(*this);
    while (it) {
        Expression* e = it++;
        replace(*e->canonicalize(cs, flags, target), *e);
    }
    return this;
}

static bool isCommaList(Expression* e) {
    return e->isA() == ISA_LIST_EXPRESSION && static_cast<ListExpression*>(e)->separator == ',' &&
        static_cast<ListExpression*>(e)->getCount() >= 2;
}

// A cast to void only says that the value is discarded.
static bool isVoidCast(Expression* e) {
    return e->isA() == ISA_CAST_EXPRESSION && Type::isType(e->getType(0), T_VOID);
}

// Whether evaluating e does anything. The operand of sizeof is never
// evaluated ((void) sizeof (p != NULL ? 1 : 0), which assert expands to,
// computes nothing).
static bool hasSideEffect(Expression* e) {
    while (isVoidCast(e)) e = static_cast<CastExpression*>(e)->operand;
    if (e->isA() == ISA_SIZEOF_EXPRESSION) return false;
    return (e->buildUnionFlags() & (1 << UNION_SIDE_EFFECT)) != 0;
}

// The elements before the last run first, each as a statement of its own
// placed before the current statement, in order, so that what one of them
// hoists follows what the ones before it did. An element without a side
// effect has nothing to run. Returns the last element, not canonicalized.
static Expression* runLeadingElements(CanonicalState& cs, ListExpression* l) {
    while (l->getCount() > 1) {
        Expression& first = l->detachHead();
        if (!hasSideEffect(&first)) {
            releaseTree(first);
            continue;
        }
        auto* stmt = new ExpressionStatement(first);
        cs.addPred(*stmt->canonicalize(cs));
    }
    Expression* last = &l->detachHead();
    delete l;
    return last;
}

Expression* canonicalizeOperand(CanonicalState& cs, Expression* e, int flags) {
    if (flags & CANON_VALUE_USED) {
        while (isCommaList(e)) e = runLeadingElements(cs, static_cast<ListExpression*>(e));
    }
    return e->canonicalize(cs, flags, nullptr);
}

// A cast that goes: its type node with it, its operand stays.
static void dropCast(CanonicalState& cs, CastExpression& cast) {
    cs.dropNode(*cast.typeExpr);
    cs.dropNode(cast);
}

Expression* discardValue(CanonicalState& cs, Expression* e) {
    CastExpression* cast = nullptr;
    for (;;) {
        if (isVoidCast(e)) {
            // Of casts over casts only the innermost may stay.
            if (cast) dropCast(cs, *cast);
            cast = static_cast<CastExpression*>(e);
            e = cast->operand;
        } else if (isCommaList(e)) {
            e = runLeadingElements(cs, static_cast<ListExpression*>(e));
        } else {
            break;
        }
    }
    // What computes nothing keeps its cast, which tells the compiler that
    // the value is dropped on purpose.
    if (cast && !hasSideEffect(e)) {
        cast->operand = e;
        return cast;
    }
    if (cast) dropCast(cs, *cast);
    return e;
}
