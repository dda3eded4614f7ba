#ifndef TAVO_OXR_OXRDLIST_H
#define TAVO_OXR_OXRDLIST_H

#include "lib/OXRList.h"

// Doubly linked list of Object*, the ordered list of the syntax tree.
// noDelete LIST_OWNS_ELEMENTS: the list owns and deletes its elements;
// LIST_OF_REFERENCES: references.
// An anchor is "absent" when it is NULL or no element equals it.
class OXRDList : public Container {
public:
    explicit OXRDList(int noDelete = LIST_OWNS_ELEMENTS);
    // Always an owning list of copies, whatever the source's flag.
    OXRDList(const OXRDList& other);
    OXRDList& operator=(const OXRDList&) = delete;
    ~OXRDList() override;

    int isA() const override { return ISA_OXR_DLIST; }
    Object* copy() const override;
    // Appends at the tail; NULL is ignored.
    void add(Object* o) override;
    Object* find(const Object* key, int remove) override;
    ContainerIterator* initIterator() const override;
    // Element at position i from 0, NULL outside the list.
    virtual Object* get(int i) const;
    Object* operator[](int i) const { return get(i); }

    // Puts o at the head; NULL is stored here.
    void addHead(Object* o);
    // o in front of the anchor; anchor absent: add() on an empty list, head
    // otherwise. NULL o is ignored.
    void insert(Object* o, Object* anchor);
    // o behind the anchor; anchor absent: add(). NULL o is ignored.
    void insertAfter(Object* o, Object* anchor);
    // Move every element of src, in src's order, in front of (behind) the
    // anchor, or to the front (end) when it is absent. src ends empty.
    void moveList(OXRDList& src, Object* anchor);
    void moveListAfter(OXRDList& src, Object* anchor);
    // Insert a copy() of every element of src, in src's order, in front of
    // (behind) the anchor, or at the front (end) when it is absent.
    void copyList(const OXRDList& src, Object* anchor);
    void copyListAfter(const OXRDList& src, Object* anchor);
    // The first cell whose element equals key, or NULL.
    DoubleElement* findElement(const Object* key) const;
    // Neighbours of the first element equal to o; NULL at the ends or when absent.
    Object* prev(Object* o) const;
    Object* next(Object* o) const;
    Object* detachHead();
    Object* detachTail();
    // add()s a copy() of every element of `other`.
    void append(const OXRDList& other);
    void flush();

    // Cell operations, for a caller that holds a cell of this list (never
    // one of another list, nor one that was removed): no search. The new
    // cell is returned; NULL o is ignored (and NULL returned).
    DoubleElement* insertBeforeCell(Object* o, DoubleElement* where);
    DoubleElement* insertAfterCell(Object* o, DoubleElement* where);
    // Unlinks and frees the cell; its element is returned, not deleted.
    Object* removeCell(DoubleElement* e);

    int isNoDelete() const { return noDelete; }
    DoubleElement* getHead() const { return head; }
    DoubleElement* getTail() const { return tail; }

protected:
    void linkBefore(DoubleElement* e, DoubleElement* where); // where NULL: at the tail
    void linkAfter(DoubleElement* e, DoubleElement* where); // where NULL: at the head
    void unlink(DoubleElement* e);
    void freeCell(DoubleElement* e);

    int noDelete;
    DoubleElement* head;
    DoubleElement* tail;
};

class OXRDListIterator : public ContainerIterator {
public:
    explicit OXRDListIterator(const OXRDList& list) : current(list.getHead()), list(&list) {}
    operator int() override { return current != nullptr; }
    operator Object*() override { return current ? current->getData() : nullptr; }
    // Moves before the caller sees the element, so it may be unlinked.
    Object* operator++(int) override;
    void reset() { current = list->getHead(); }
    // The cell whose element the next ++ returns (NULL at the end).
    DoubleElement* cell() const { return current; }

protected:
    DoubleElement* current;
    const OXRDList* list;
};

#endif
