#ifndef TAVO_LIB_OBJECT_H
#define TAVO_LIB_OBJECT_H

#include <cstddef>

#include "lib/SmallBlocks.h"

// Root of nearly every class of tavo. The order of the virtual operations is
// fixed: other components derive many classes from it and override them.

// Class codes answered by isA(). 107 to 109 are free; 200 and above belong to
// the translator.
enum {
    ISA_ATTR = 101,
    ISA_OXR_LIST = 102,
    ISA_OXR_STRING = 103,
    ISA_OXR = 104,
    ISA_OXR_TYPE = 105,
    ISA_OXR_DLIST = 106,
    ISA_DUAL = 107,
    ISA_ARRAY = 110,
    ISA_HASH_TABLE = 111,
    ISA_INTEGER = 112,
    ISA_DOUBLE = 113
};

class Object {
public:
    virtual ~Object() {}
    virtual int isA() const = 0;
    // A new heap object owned by the caller. Classes that are ever copied
    // override it; reaching the root's is a programming error.
    virtual Object* copy() const;
    virtual int hashValue() const { return 0; }
    // Nonzero when `other` is equivalent. The root accepts nothing, not even
    // the object itself, so plain objects are never found by a search.
    virtual int isEquiv(const Object* other) const;

    // Objects come and go by the million on a long function: small blocks.
    // The virtual destructor gives delete the size of the object's own class.
    static void* operator new(size_t size) { return SmallBlocks::take(size); }
    static void operator delete(void* block, size_t size) noexcept { SmallBlocks::give(block, size); }
};

// The match rule of every container search: same class code, and the
// element (left operand) accepts the key (right operand).
inline bool operator==(const Object& element, const Object& key) {
    return element.isA() == key.isA() && element.isEquiv(&key) != 0;
}

#endif
