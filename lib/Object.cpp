/*
 * Defaults of the root class, for subclasses to override.
 */
#include "lib/Object.h"

#include <cassert>

Object* Object::copy() const {
    // With NDEBUG defined, the caller gets null instead of a stop.
    assert(0);
    return nullptr;
}

int Object::isEquiv(const Object*) const { return 0; }
