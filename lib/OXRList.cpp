/*
 * Keeps Object pointers in a singly linked list with head and tail, so adding at either end takes
 * no walk. Deleting a cell deletes its element; freeCell() therefore releases it first when
 * noDelete is set, and takeCell() does so in both modes because its caller receives the element.
 * add(), addHead(), takeCell() and flush() keep head, tail and count in step.
 */
#include "lib/OXRList.h"

Element::Element(const Element& other) : next(other.next), data(other.data ? other.data->copy() : nullptr) {}

Element::~Element() { delete data; }

void Element::setData(Object* o) {
    if (o != data) delete data;
    data = o;
}

OXRList::OXRList(int noDelete) : noDelete(noDelete), head(nullptr), tail(nullptr) {}

// The base is not copied, because add() raises count for each new cell.
OXRList::OXRList(const OXRList& other)
    : Container(), noDelete(LIST_OWNS_ELEMENTS), head(nullptr), tail(nullptr) {
    for (Element* e = other.head; e; e = e->getNext()) {
        Object* d = e->getData();
        OXRList::add(d ? d->copy() : nullptr);
    }
}

OXRList::~OXRList() { flush(); }

Object* OXRList::copy() const { return new OXRList(*this); }

void OXRList::freeCell(Element* e) {
    if (noDelete) e->release();
    delete e;
}

void OXRList::add(Object* o) {
    Element* e = new Element(o);
    if (tail)
        tail->setNext(e);
    else
        head = e;
    tail = e;
    count++;
}

void OXRList::addHead(Object* o) {
    Element* e = new Element(o);
    e->setNext(head);
    head = e;
    if (!tail) tail = e;
    count++;
}

Object* OXRList::takeCell(Element* prev, Element* e) {
    if (prev)
        prev->setNext(e->getNext());
    else
        head = e->getNext();
    // Taking the only cell leaves head and tail both null, the empty state that add() tests for.
    if (tail == e) tail = prev;
    count--;
    Object* o = e->release();
    delete e;
    return o;
}

Object* OXRList::detachHead() { return head ? takeCell(nullptr, head) : nullptr; }

Object* OXRList::find(const Object* key, int remove) {
    if (!key) return nullptr;
    Element* prev = nullptr;
    for (Element* e = head; e; prev = e, e = e->getNext()) {
        Object* d = e->getData();
        // The stored element is the left operand, so its isEquiv() decides. Null elements never
        // match.
        if (!d || !(*d == *key)) continue;
        if (remove) takeCell(prev, e);
        return d;
    }
    return nullptr;
}

void OXRList::append(const OXRList& other) {
    // Count fixed first, so that appending a list to itself ends.
    int n = other.count;
    Element* e = other.head;
    for (int i = 0; i < n && e; i++, e = e->getNext()) {
        Object* d = e->getData();
        add(d ? d->copy() : nullptr);
    }
}

void OXRList::flush() {
    Element* e = head;
    while (e) {
        // Read before freeCell() deletes the cell.
        Element* next = e->getNext();
        freeCell(e);
        e = next;
    }
    head = tail = nullptr;
    count = 0;
}

ContainerIterator* OXRList::initIterator() const { return new OXRListIterator(*this); }

// A stored null is returned just like the end of the list; operator int tells the two apart.
Object* OXRListIterator::operator++(int) {
    if (!current) return nullptr;
    Object* o = current->getData();
    current = current->getNext();
    return o;
}
