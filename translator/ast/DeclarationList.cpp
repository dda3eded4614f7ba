/*
 * Keeps the elements of a scope in one OXRDList and answers a lookup for a missing neighbour with
 * Declaration::nil. The insertion methods run checkNotNil before they touch the list, and the bulk
 * ones return earlier still when their source is empty. Anchors come either as elements, which the
 * list has to search for, or as cells that a walk has kept.
 */
#include "translator/ast/DeclarationList.h"

#include "pdb/classes/dbclasses.h"
#include "translator/ast/Declaration.h"

DeclarationList DeclarationList::nil(LIST_OWNS_ELEMENTS);

DeclarationList::DeclarationList(int noDelete) : decls(noDelete) {}

DeclarationList::~DeclarationList() = default;

Object* DeclarationList::copy() const {
    // The copies have no other owner, so the new list owns them even when this one only refers to
    // its elements.
    auto* l = new DeclarationList(LIST_OWNS_ELEMENTS);
    l->separator = separator;
    OXRDListIterator it(decls);
    while (it) l->decls.add(static_cast<Declaration*>(it++)->copy());
    l->copyNodeInfo(*this);
    return l;
}

void DeclarationList::forEachChild(const ChildVisitor& f) {
    OXRDListIterator it(decls);
    while (it) f(*static_cast<Declaration*>(it++));
}

int DeclarationList::ownUnionFlags() { return 0; }

void DeclarationList::checkNotNil() const {
    // nil is one object shared by all absent lists, so an element added here would show up in
    // every one of them.
    if (isNull()) internalError("a statement was added to the null declaration list");
}

Declaration& DeclarationList::getFirstStatement() const {
    OXRDListIterator it(decls);
    while (it) {
        auto* d = static_cast<Declaration*>(it++);
        if (!d->isDecl()) return *d;
    }
    return Declaration::nil;
}

Declaration& DeclarationList::first() const {
    auto* d = static_cast<Declaration*>(decls.get(0));
    return d ? *d : Declaration::nil;
}

Declaration& DeclarationList::last() const {
    DoubleElement* t = decls.getTail();
    return t ? *static_cast<Declaration*>(t->getData()) : Declaration::nil;
}

Declaration& DeclarationList::prev(Declaration& d) const {
    auto* p = static_cast<Declaration*>(decls.prev(&d));
    return p ? *p : Declaration::nil;
}

Declaration& DeclarationList::next(Declaration& d) const {
    auto* n = static_cast<Declaration*>(decls.next(&d));
    return n ? *n : Declaration::nil;
}

Declaration* DeclarationList::getDecl(int i) const { return static_cast<Declaration*>(decls.get(i)); }

bool DeclarationList::contains(const Declaration& d) const { return decls.findElement(&d) != nullptr; }

void DeclarationList::addDeclBefore(Declaration& d, Declaration* anchor) {
    checkNotNil();
    decls.insert(&d, anchor);
}

void DeclarationList::addDeclAfter(Declaration& d, Declaration* anchor) {
    checkNotNil();
    decls.insertAfter(&d, anchor);
}

void DeclarationList::moveDeclListBefore(DeclarationList& l, Declaration* anchor) {
    // An empty source returns before the nil check, so moving nothing into an absent list is no
    // error.
    if (l.count() == 0) return;
    checkNotNil();
    decls.moveList(l.decls, anchor);
}

void DeclarationList::moveDeclListAfter(DeclarationList& l, Declaration* anchor) {
    if (l.count() == 0) return;
    checkNotNil();
    decls.moveListAfter(l.decls, anchor);
}

void DeclarationList::copyDeclListBefore(DeclarationList& l, Declaration* anchor) {
    if (l.count() == 0) return;
    checkNotNil();
    decls.copyList(l.decls, anchor);
}

void DeclarationList::copyDeclListAfter(DeclarationList& l, Declaration* anchor) {
    if (l.count() == 0) return;
    checkNotNil();
    decls.copyListAfter(l.decls, anchor);
}

// The 1 makes find unlink the element as well as locate it; d is then the caller's to keep or
// delete, even if the list owned it.
void DeclarationList::remove(Declaration& d) { decls.find(&d, 1); }

void DeclarationList::replace(Declaration* newElem, Declaration& old) {
    if (newElem == &old) return;
    if (newElem) {
        checkNotNil();
        // old must still be linked to serve as the anchor: replacing b by x in a, b, c gives a, b,
        // x, c and then a, x, c. Unlinking first would leave no anchor, and x would be appended at
        // the end.
        decls.insertAfter(newElem, &old);
    }
    decls.find(&old, 1);
}

void DeclarationList::addDeclBeforeCell(Declaration& d, DoubleElement* anchor) {
    checkNotNil();
    decls.insertBeforeCell(&d, anchor);
}

void DeclarationList::addDeclAfterCell(Declaration& d, DoubleElement* anchor) {
    checkNotNil();
    decls.insertAfterCell(&d, anchor);
}

void DeclarationList::removeCell(DoubleElement* cell) { decls.removeCell(cell); }

void DeclarationList::replaceCell(Declaration* newElem, DoubleElement* old) {
    if (newElem == old->getData()) return;
    if (newElem) addDeclAfterCell(*newElem, old);
    decls.removeCell(old);
}

VarDeclaration* DeclarationList::findVarDeclaration(DbType* type, int inactive) const {
    if (!type) return nullptr;
    OXRDListIterator it(decls);
    while (it) {
        auto* d = static_cast<Declaration*>(it++);
        if (d->isA() != ISA_VAR_DECLARATION) continue;
        DbType* base = d->getBaseType();
        if (!base || !base->isEquivalent(type)) continue;
        // Both sides are reduced to zero or nonzero, so an inactive of 1 matches any nonzero
        // isInactive().
        if ((d->isInactive() != 0) != (inactive != 0)) continue;
        return static_cast<VarDeclaration*>(d);
    }
    return nullptr;
}

void forEachBody(Node& n, const std::function<void(DeclarationList&)>& f) {
    // Only direct children are tested; bodies nested deeper need a call on the statement that
    // holds them.
    n.forEachChild([&f](Node& child) {
        if (auto* body = dynamic_cast<DeclarationList*>(&child)) f(*body);
    });
}
