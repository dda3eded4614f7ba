/*
 * Keeps an ordered list of expressions that either owns its elements or only refers to them, as
 * fixed at construction. Besides editing and walking the list, it can drop elements without side
 * effects and turn the rest into declarators or declarations. Those conversions wrap the same
 * expression nodes rather than copies, so the nodes stay in this list too.
 */
#include "translator/ast/expr/ListExpression.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"
#include "translator/ast/DeclarationList.h"
#include "translator/ast/Declarator.h"
#include "translator/ast/symbols/Type.h"

ListExpression::ListExpression(int noDelete) : Expression(nullptr), exprs(noDelete), separator(',') {}

ListExpression::ListExpression(Expression& e, int noDelete)
    : Expression(nullptr), exprs(noDelete), separator(',') {
    exprs.add(&e);
}

Object* ListExpression::copy() const {
    // The copy owns its elements even when this list only refers to its own, because each element
    // is copied anew below.
    auto* c = new ListExpression(LIST_OWNS_ELEMENTS);
    c->copyNodeInfo(*this);
    OXRDListIterator it(exprs);
    while (it) c->exprs.add(&copyExpr(*static_cast<Expression*>(it++)));
    c->separator = separator;
    return c;
}

void ListExpression::forEachChild(const ChildVisitor& f) {
    Node::forEachChild(f);
    OXRDListIterator it(exprs);
    while (it) f(*static_cast<Expression*>(it++));
}

Expression* ListExpression::findVar() {
    Object* first = exprs.get(0);
    return first ? static_cast<Expression*>(first)->findVar() : nullptr;
}

// The last element gives the type, as with C's comma operator: the list a, b has the type of b. An
// empty list has none.
DbType* ListExpression::buildType() const {
    Object* last = exprs.getTail() ? exprs.getTail()->getData() : nullptr;
    return last ? static_cast<Expression*>(last)->getType(0) : nullptr;
}

void ListExpression::addFirstExpr(Expression& e) { exprs.addHead(&e); }

void ListExpression::addLastExpr(Expression& e) { exprs.add(&e); }

Expression& ListExpression::get(int i) const {
    Object* o = exprs.get(i);
    return o ? *static_cast<Expression*>(o) : Expression::nil;
}

// Unlike get, which answers a bad index with nil, this ends the run, so callers may use the result
// unchecked.
Expression& ListExpression::getExpr(int i) const {
    Object* o = exprs.get(i);
    if (!o) internalError("ListExpression::getExpr past the end of the list");
    return *static_cast<Expression*>(o);
}

void ListExpression::replace(Expression& newE, Expression& oldE) {
    if (&newE == &oldE) return;
    if (!exprs.findElement(&oldE)) {
        exprs.add(&newE);
        return;
    }
    // Inserting before unlinking keeps the position: a, old, c becomes a, old, new, c and then a,
    // new, c. The old node is only unlinked, not deleted.
    exprs.insertAfter(&newE, &oldE);
    exprs.find(&oldE, 1);
}

void ListExpression::remove(Expression& e) { exprs.find(&e, 1); }

Expression& ListExpression::detachHead() {
    Object* o = exprs.detachHead();
    return o ? *static_cast<Expression*>(o) : Expression::nil;
}

void ListExpression::detachAll() {
    while (exprs.getCount() > 0) exprs.detachHead();
}

// Allocates a new iterator on each call, which the caller has to delete.
ListExpressionIterator& ListExpression::getIter() const { return *new ListExpressionIterator(*this); }

// A side effect anywhere inside an element keeps it: a call under an
// operator must still run.
Expression* ListExpression::removeDeadcode() {
    ListExpressionIterator it(*this);
    while (it) {
        Expression* e = it++;
        if (e->isSideEffect()) continue;
        // Recomputes the flags over the whole subtree, so stale stored flags cannot cause a
        // removal.
        if (e->buildUnionFlags() & (1 << UNION_SIDE_EFFECT)) continue;
        exprs.find(e, 1);
        // A list that only refers to its elements unlinks them but leaves the nodes alive for
        // their holder.
        if (!exprs.isNoDelete()) releaseTree(*e);
    }
    return this;
}

DeclaratorList& ListExpression::toDeclaratorList() {
    auto* l = new DeclaratorList();
    ListExpressionIterator it(*this);
    while (it) l->add(*new Declarator(*it++, Expression::nil));
    return *l;
}

// An element without a variable at its bottom takes its own type; one
// without any type is declared int.
DeclarationList& ListExpression::toDeclarationList() {
    auto* l = new DeclarationList(LIST_OWNS_ELEMENTS);
    ListExpressionIterator it(*this);
    while (it) {
        Expression* e = it++;
        Expression* v = e->findVar();
        DbType* t = v ? v->buildType() : e->getType(0);
        // Must come before getPdbFundType, so that the call is not handed a null type.
        if (!t) t = getSimpleType(T_INT);
        t = getPdbFundType(t, 1);
        auto* d = new VarDeclaration(*new DeclSpec(t, 0), *new Declarator(*e, Expression::nil));
        l->addDeclAfter(*d, nullptr);
    }
    return *l;
}
