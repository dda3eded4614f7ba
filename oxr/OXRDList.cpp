/*
 * Keeps an ordered sequence of objects in doubly linked cells, one element pointer per cell.
 * Insertions, moves and copies end in linkBefore or linkAfter and single removals in unlink; these
 * three keep head, tail, the neighbour links and count in step. A position is given either by an
 * anchor object, which findElement looks up by equality in a linear search, or by a cell the
 * caller already holds. noDelete matters when a cell is freed with its element still inside; an
 * element that removeCell takes out goes back to the caller undeleted.
 */
#include "oxr/OXRDList.h"

#include <vector>

OXRDList::OXRDList(int noDelete) : noDelete(noDelete), head(nullptr), tail(nullptr) {}

OXRDList::OXRDList(const OXRDList& other)
    : Container(), noDelete(LIST_OWNS_ELEMENTS), head(nullptr), tail(nullptr) {
    // NULL elements are kept as NULL cells, so every position in the copy matches the source.
    for (DoubleElement* e = other.head; e; e = e->getNext()) {
        Object* d = e->getData();
        linkBefore(new DoubleElement(d ? d->copy() : nullptr), nullptr);
    }
}

OXRDList::~OXRDList() { flush(); }

Object* OXRDList::copy() const { return new OXRDList(*this); }

void OXRDList::linkBefore(DoubleElement* e, DoubleElement* where) {
    if (!where) {
        e->setNext(nullptr);
        e->setPrev(tail);
        if (tail)
            tail->setNext(e);
        else
            head = e;
        tail = e;
    } else {
        DoubleElement* p = where->getPrev();
        e->setPrev(p);
        e->setNext(where);
        where->setPrev(e);
        // Without a predecessor, where was the head, so e becomes the new head.
        if (p)
            p->setNext(e);
        else
            head = e;
    }
    count++;
}

void OXRDList::linkAfter(DoubleElement* e, DoubleElement* where) {
    if (!where) {
        e->setPrev(nullptr);
        e->setNext(head);
        if (head)
            head->setPrev(e);
        else
            tail = e;
        head = e;
    } else {
        DoubleElement* n = where->getNext();
        e->setNext(n);
        e->setPrev(where);
        where->setNext(e);
        if (n)
            n->setPrev(e);
        else
            tail = e;
    }
    count++;
}

// The element stays in the cell, and the cleared links let moveList and moveListAfter put the same
// cell into another list.
void OXRDList::unlink(DoubleElement* e) {
    DoubleElement* p = e->getPrev();
    DoubleElement* n = e->getNext();
    if (p)
        p->setNext(n);
    else
        head = n;
    if (n)
        n->setPrev(p);
    else
        tail = p;
    e->setNext(nullptr);
    e->setPrev(nullptr);
    count--;
}

void OXRDList::freeCell(DoubleElement* e) {
    // Emptying the cell first keeps its deletion from deleting an element the list only refers to.
    if (noDelete) e->release();
    delete e;
}

void OXRDList::add(Object* o) {
    if (o) linkBefore(new DoubleElement(o), nullptr);
}

void OXRDList::addHead(Object* o) { linkAfter(new DoubleElement(o), nullptr); }

void OXRDList::insert(Object* o, Object* anchor) {
    if (!o) return;
    DoubleElement* a = findElement(anchor);
    if (a)
        linkBefore(new DoubleElement(o), a);
    else if (!head)
        add(o);
    else
        linkAfter(new DoubleElement(o), nullptr);
}

void OXRDList::insertAfter(Object* o, Object* anchor) {
    if (!o) return;
    DoubleElement* a = findElement(anchor);
    if (a)
        linkAfter(new DoubleElement(o), a);
    else
        add(o);
}

// Cells move as they are, NULL elements included, so src always ends empty.
void OXRDList::moveList(OXRDList& src, Object* anchor) {
    // A list moved into itself would relink each cell it takes off, so src.head would never become
    // NULL and the loop would not end.
    if (&src == this) return;
    DoubleElement* a = findElement(anchor);
    // where stays fixed, and each cell lands directly in front of it, which keeps the order: a, b
    // moved before y in x, y gives x, a, y and then x, a, b, y. In an empty list where is NULL and
    // the cells are appended.
    DoubleElement* where = a ? a : head;
    while (DoubleElement* e = src.head) {
        src.unlink(e);
        linkBefore(e, where);
    }
}

void OXRDList::moveListAfter(OXRDList& src, Object* anchor) {
    if (&src == this) return;
    DoubleElement* a = findElement(anchor);
    DoubleElement* where = a ? a : tail;
    while (DoubleElement* e = src.head) {
        // where must advance to the cell just placed; with a fixed where, a, b moved behind x
        // would end as x, b, a.
        src.unlink(e);
        if (where)
            linkAfter(e, where);
        else
            linkBefore(e, nullptr);
        where = e;
    }
}

// Copies are made before any is inserted, so copying a list into itself
// copies each of its elements once.
static std::vector<Object*> copiesOf(const OXRDList& src) {
    std::vector<Object*> out;
    for (DoubleElement* e = src.getHead(); e; e = e->getNext())
        if (e->getData()) out.push_back(e->getData()->copy());
    return out;
}

void OXRDList::copyList(const OXRDList& src, Object* anchor) {
    DoubleElement* a = findElement(anchor);
    DoubleElement* where = a ? a : head;
    for (Object* c : copiesOf(src)) linkBefore(new DoubleElement(c), where);
}

void OXRDList::copyListAfter(const OXRDList& src, Object* anchor) {
    DoubleElement* where = findElement(anchor);
    for (Object* c : copiesOf(src)) {
        DoubleElement* e = new DoubleElement(c);
        if (where)
            linkAfter(e, where);
        else
            linkBefore(e, nullptr);
        // With no anchor where stays NULL, so each further copy goes to the tail.
        if (where) where = e;
    }
}

DoubleElement* OXRDList::findElement(const Object* key) const {
    if (!key) return nullptr;
    for (DoubleElement* e = head; e; e = e->getNext()) {
        Object* d = e->getData();
        // Elements are compared by value, not by address, so an equal element nearer the head is
        // found before the very object passed in.
        if (d && *d == *key) return e;
    }
    return nullptr;
}

Object* OXRDList::find(const Object* key, int remove) {
    DoubleElement* e = findElement(key);
    if (!e) return nullptr;
    return remove ? removeCell(e) : e->getData();
}

DoubleElement* OXRDList::insertBeforeCell(Object* o, DoubleElement* where) {
    if (!o) return nullptr;
    auto* e = new DoubleElement(o);
    linkBefore(e, where);
    return e;
}

DoubleElement* OXRDList::insertAfterCell(Object* o, DoubleElement* where) {
    if (!o) return nullptr;
    auto* e = new DoubleElement(o);
    linkAfter(e, where);
    return e;
}

Object* OXRDList::removeCell(DoubleElement* e) {
    unlink(e);
    // Releasing before the delete lets the element outlive its cell.
    Object* o = e->release();
    delete e;
    return o;
}

Object* OXRDList::prev(Object* o) const {
    DoubleElement* e = findElement(o);
    return e && e->getPrev() ? e->getPrev()->getData() : nullptr;
}

Object* OXRDList::next(Object* o) const {
    DoubleElement* e = findElement(o);
    return e && e->getNext() ? e->getNext()->getData() : nullptr;
}

Object* OXRDList::get(int i) const {
    // The walk below has no NULL check of its own; it relies on count matching the number of
    // linked cells.
    if (i < 0 || i >= count) return nullptr;
    DoubleElement* e = head;
    while (i-- > 0) e = e->getNext();
    return e->getData();
}

Object* OXRDList::detachHead() { return head ? removeCell(head) : nullptr; }

Object* OXRDList::detachTail() { return tail ? removeCell(tail) : nullptr; }

void OXRDList::append(const OXRDList& other) {
    // Count fixed first, so that appending a list to itself ends.
    int n = other.count;
    // For a list a, b appended to itself n is 2, so the walk stops before the new copies and the
    // result is a, b and one copy of each.
    DoubleElement* e = other.head;
    for (int i = 0; i < n && e; i++, e = e->getNext()) {
        Object* d = e->getData();
        if (d) add(d->copy());
    }
}

void OXRDList::flush() {
    DoubleElement* e = head;
    while (e) {
        // The successor is read first because freeCell destroys the cell that holds the link.
        DoubleElement* n = e->getNext();
        freeCell(e);
        e = n;
    }
    head = tail = nullptr;
    count = 0;
}

ContainerIterator* OXRDList::initIterator() const { return new OXRDListIterator(*this); }

Object* OXRDListIterator::operator++(int) {
    if (!current) return nullptr;
    Object* o = current->getData();
    current = current->getNext();
    return o;
}
