/*
 * Gives the container and iterator interfaces their default bodies: adding does nothing, while the
 * others assert and, with assertions disabled, return zero or null.
 */
#include "lib/Container.h"

#include <cassert>

int Container::isEquiv(const Object*) const {
    assert(0);
    return 0;
}

void Container::add(Object*) {}

ContainerIterator* Container::initIterator() const {
    assert(0);
    return nullptr;
}

ContainerIterator::operator int() {
    assert(0);
    return 0;
}

ContainerIterator::operator Object*() {
    assert(0);
    return nullptr;
}

Object* ContainerIterator::operator++(int) {
    assert(0);
    return nullptr;
}
