#ifndef TAVO_LIB_CONTAINER_H
#define TAVO_LIB_CONTAINER_H

#include "lib/Object.h"

class ContainerIterator;

// What a list or an array does with its elements: the noDelete argument
// of their constructors.
enum {
    LIST_OWNS_ELEMENTS = 0, // deletes them when destroyed or flushed
    LIST_OF_REFERENCES = 1 // only refers to them
};

// Abstract interface of the lists, the array and the hash table.
class Container : public Object {
public:
    Container() : count(0) {}
    Container(const Container& other) : Object(other), count(other.count) {}
    // Containers are never compared.
    int isEquiv(const Object* other) const override;
    virtual void add(Object* element);
    // First element equal to `key` (see operator== in Object.h), or NULL.
    // With `remove` nonzero the element is taken out and handed to the
    // caller undeleted.
    virtual Object* find(const Object* key, int remove) = 0;
    // A new iterator the caller deletes.
    virtual ContainerIterator* initIterator() const;

    int getCount() const { return count; }

protected:
    int count;
};

// Iteration protocol: `while (it) { Object* o = it++; ... }`.
// The postfix increment returns the current element and moves on; at the end
// it returns NULL and stays there.
class ContainerIterator {
public:
    virtual ~ContainerIterator() {}
    virtual operator int();
    virtual operator Object*();
    virtual Object* operator++(int);
    // Lets `while (it)` choose the int conversion unambiguously.
    explicit operator bool() { return static_cast<int>(*this) != 0; }
};

#endif
