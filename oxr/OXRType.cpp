/*
 * Finds declared types by name with a linear search that stops at the first match; exist and
 * remove both go through lookup.
 */
#include "oxr/OXRType.h"

OXRType::OXRType(const char* name, int scope, int type, const char* shape)
    : OXRString(name), scope(scope), type(type), shape(shape) {}

OXRType* OXRTypeSystem::lookup(const char* name, int take) {
    Element* prev = nullptr;
    for (Element* e = head; e; prev = e, e = e->getNext()) {
        OXRType* t = static_cast<OXRType*>(e->getData());
        if (!t || !(*t == name)) continue;
        // Unlinking needs the preceding cell, which prev tracks; it is NULL at the head.
        if (take) takeCell(prev, e);
        return t;
    }
    return nullptr;
}

int OXRTypeSystem::exist(const char* name, int take) { return lookup(name, take) != nullptr; }

// When the name is absent lookup gives NULL, and deleting NULL does nothing.
void OXRTypeSystem::remove(const char* name) { delete lookup(name, 1); }
