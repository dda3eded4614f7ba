#ifndef TAVO_LIB_OXRLIST_H
#define TAVO_LIB_OXRLIST_H

#include "lib/Container.h"
#include "lib/SmallBlocks.h"

// One cell of a singly linked list. The cell owns its element: deleting the
// cell deletes the element, so a list that does not own its elements clears
// the data before freeing a cell.
class Element {
public:
    explicit Element(Object* data) : next(nullptr), data(data) {}
    // Copies the next link and makes a copy() of the element (NULL stays NULL).
    Element(const Element& other);
    Element& operator=(const Element&) = delete;
    ~Element();

    Object* getData() const { return data; }
    // Deletes the previous element unless it is the one being stored.
    void setData(Object* o);
    Element* getNext() const { return next; }
    void setNext(Element* e) { next = e; }
    // Hands the element out without deleting it.
    Object* release() {
        Object* o = data;
        data = nullptr;
        return o;
    }

    // Cells are small blocks. Deleted as the class they were made (the
    // destructor is not virtual), so the size is theirs.
    static void* operator new(size_t size) { return SmallBlocks::take(size); }
    static void operator delete(void* block, size_t size) noexcept { SmallBlocks::give(block, size); }

protected:
    Element* next;
    Object* data;
};

class DoubleElement : public Element {
public:
    explicit DoubleElement(Object* data) : Element(data), prev(nullptr) {}
    DoubleElement(const DoubleElement& other) : Element(other), prev(other.prev) {}

    DoubleElement* getNext() const { return static_cast<DoubleElement*>(next); }
    DoubleElement* getPrev() const { return prev; }
    void setPrev(DoubleElement* e) { prev = e; }

private:
    DoubleElement* prev;
};

// Singly linked list of Object*. noDelete LIST_OWNS_ELEMENTS: the list owns
// and deletes its elements; LIST_OF_REFERENCES: a list of references.
class OXRList : public Container {
public:
    explicit OXRList(int noDelete = LIST_OWNS_ELEMENTS);
    // Always an owning list of copies, whatever the source's flag.
    OXRList(const OXRList& other);
    OXRList& operator=(const OXRList&) = delete;
    ~OXRList() override;

    int isA() const override { return ISA_OXR_LIST; }
    Object* copy() const override;
    // Appends at the tail; NULL is stored like any pointer.
    void add(Object* o) override;
    Object* find(const Object* key, int remove) override;
    ContainerIterator* initIterator() const override;

    void addHead(Object* o);
    // The head element, undeleted; NULL when empty.
    Object* detachHead();
    // add()s a copy() of every element of `other` (NULL passes as NULL).
    void append(const OXRList& other);
    void flush();

    int isNoDelete() const { return noDelete; }
    Element* getHead() const { return head; }
    Element* getTail() const { return tail; }

protected:
    void freeCell(Element* e);
    // Unlinks cell e, whose predecessor is prev (NULL at the head), and
    // deletes the cell; its element is handed out undeleted.
    Object* takeCell(Element* prev, Element* e);

    int noDelete;
    Element* head;
    Element* tail;
};

class OXRListIterator : public ContainerIterator {
public:
    explicit OXRListIterator(const OXRList& list) : current(list.getHead()), list(&list) {}
    operator int() override { return current != nullptr; }
    operator Object*() override { return current ? current->getData() : nullptr; }
    Object* operator++(int) override;
    // Back to the head of the list.
    void reset() { current = list->getHead(); }

protected:
    Element* current;
    const OXRList* list;
};

#endif
