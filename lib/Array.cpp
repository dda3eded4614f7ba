/*
 * Keeps object pointers in a zero-filled slot array where a null slot means free, so elements may
 * have gaps between them. The count tracks occupied slots and has to change with every slot that
 * is filled or emptied. A hint remembers where the search for a free slot starts, and removals
 * move it back to the slot they vacate. The iterator walks the slots by index and steps over the
 * gaps.
 */
#include "lib/Array.h"

#include <cassert>

#include "lib/Messages.h"

Array::Array(int capacity, int increment, int noDelete)
    : increment(increment), capacity(capacity < 0 ? 0 : capacity), hint(0), slots(nullptr),
      noDelete(noDelete) {
    // At least one slot is allocated even for capacity 0, and the trailing parentheses set the
    // slots to null.
    slots = new Object*[this->capacity > 0 ? this->capacity : 1]();
}

Array::Array(const Array& other)
    : Container(other), increment(0), capacity(0), hint(0), slots(nullptr), noDelete(LIST_OF_REFERENCES) {
    assert(0);
}

Array::~Array() {
    flush(!noDelete);
    delete[] slots;
}

Object* Array::copy() const {
    // The copy owns its elements whatever the source does, since they are fresh copies; each keeps
    // its slot index, gaps included.
    Array* a = new Array(capacity, increment, 0);
    for (int i = 0; i < capacity; i++)
        if (slots[i]) a->addAt(slots[i]->copy(), i);
    return a;
}

void Array::reallocate(int n) {
    if (increment == 0) fatal("Error: Attempting to expand a fixed size array.");
    if (n <= capacity) return;
    // With increment 4, a request for 10 gives 12, and a request for 8 also gives 12, since an
    // exact multiple moves up a full step.
    int newCapacity = n + increment - n % increment;
    Object** s = new Object*[newCapacity]();
    for (int i = 0; i < capacity; i++) s[i] = slots[i];
    delete[] slots;
    slots = s;
    capacity = newCapacity;
}

void Array::add(Object* o) {
    // NULL marks an empty slot: storing it would count an element that is
    // not there.
    if (!o) return;
    while (hint < capacity && slots[hint]) hint++;
    if (hint >= capacity) reallocate(hint + 1);
    slots[hint++] = o;
    count++;
}

void Array::addAt(Object* o, int i) {
    assert(i >= 0);
    if (i >= capacity) reallocate(i + 1);
    if (!slots[i]) {
        if (o) count++;
    } else {
        // Storing the pointer a slot already holds must not delete it, or the slot would keep a
        // dangling pointer.
        if (!noDelete && slots[i] != o) delete slots[i];
        // Storing NULL empties the slot.
        if (!o) count--;
    }
    slots[i] = o;
}

Object* Array::find(const Object* key, int remove) {
    if (!key) return nullptr;
    for (int i = 0; i < capacity; i++) {
        Object* d = slots[i];
        if (d && *d == *key) {
            if (remove) {
                slots[i] = nullptr;
                count--;
            }
            // After a removal this lets the next add reuse the vacated slot.
            hint = i;
            return d;
        }
    }
    // A miss leaves the hint alone: free slots below it stay usable.
    return nullptr;
}

Object* Array::at(int i) const {
    if (i < 0 || i >= capacity) return nullptr;
    return slots[i];
}

Object* Array::detach(int i) {
    Object* d = at(i);
    if (!d) return nullptr;
    slots[i] = nullptr;
    count--;
    hint = i;
    return d;
}

void Array::flush(int deleteElements) {
    for (int i = 0; i < capacity; i++) {
        if (deleteElements) delete slots[i];
        slots[i] = nullptr;
    }
    hint = 0;
    count = 0;
}

ContainerIterator* Array::initIterator() const { return new ArrayIterator(*this); }

ArrayIterator::ArrayIterator(const Array& array) : index(0), array(&array) { reset(); }

// Leaves the index on an occupied slot or at the capacity, which is what the int conversion tests.
void ArrayIterator::skipEmpty() {
    while (index < array->getCapacity() && !array->at(index)) index++;
}

void ArrayIterator::reset() {
    index = 0;
    skipEmpty();
}

ArrayIterator::operator int() { return index < array->getCapacity(); }

ArrayIterator::operator Object*() { return array->at(index); }

Object* ArrayIterator::operator++(int) {
    if (index >= array->getCapacity()) return nullptr;
    Object* o = array->at(index);
    index++;
    skipEmpty();
    return o;
}
