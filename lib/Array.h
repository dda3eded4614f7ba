#ifndef TAVO_LIB_ARRAY_H
#define TAVO_LIB_ARRAY_H

#include "lib/Container.h"

// Growable slot array of Object*. increment 0 makes it fixed-size; growing
// rounds the capacity up to the smallest multiple of the increment above the
// wanted size. noDelete LIST_OWNS_ELEMENTS: the array owns its elements.
class Array : public Container {
public:
    Array(int capacity, int increment, int noDelete);
    // Arrays are copied with copy() only.
    Array(const Array& other);
    Array& operator=(const Array&) = delete;
    ~Array() override;

    int isA() const override { return ISA_ARRAY; }
    Object* copy() const override;
    // Into the first free slot at or after the hint, growing when none is
    // left. NULL is ignored.
    void add(Object* o) override;
    // First element equal to key in slot order; the hint moves to its slot.
    Object* find(const Object* key, int remove) override;
    ContainerIterator* initIterator() const override;

    // Element in slot i; NULL for an empty slot or an index outside the slots.
    Object* at(int i) const;
    Object* operator[](int i) const { return at(i); }
    int getCapacity() const { return capacity; }
    int getIncrement() const { return increment; }
    // Stores o in slot i (i >= 0), growing as needed; an element it replaces
    // is deleted unless noDelete is set. NULL empties the slot. The hint does
    // not move.
    void addAt(Object* o, int i);
    // Empties slot i and hands its element out; the hint moves to i.
    Object* detach(int i);
    // Empties every slot, deleting the elements only when asked.
    void flush(int deleteElements);
    // Makes room for n slots; ends the run when the array is fixed-size.
    void reallocate(int n);

private:
    int increment;
    int capacity;
    int hint;
    Object** slots;
    int noDelete;
};

// Visits the stored elements in slot order.
class ArrayIterator : public ContainerIterator {
public:
    explicit ArrayIterator(const Array& array);
    operator int() override;
    operator Object*() override;
    Object* operator++(int) override;
    void reset();
    int getIndex() const { return index; }

private:
    void skipEmpty();

    int index;
    const Array* array;
};

#endif
