#ifndef TAVO_OXR_OXRTYPE_H
#define TAVO_OXR_OXRTYPE_H

#include "lib/OXRList.h"
#include "lib/OXRString.h"

// A type declared by a module program: the string itself is the type name.
// Scope codes: 0 local, 1 function, 2 global; type codes: 0 integer,
// 1 float, 2 active, 3 void; negative: not given.
class OXRType : public OXRString {
public:
    OXRType(const char* name, int scope, int type, const char* shape);
    OXRType(const OXRType& other) = default;
    ~OXRType() override {}

    int isA() const override { return ISA_OXR_TYPE; }
    Object* copy() const override { return new OXRType(*this); }
    int getScope() const { return scope; }
    int getType() const { return type; }
    // The empty text when no shape was given.
    const char* getShape() const { return shape; }

private:
    int scope;
    int type;
    OXRString shape;
};

// The types declared through one Module, in order; owning. A name may occur
// more than once: every lookup takes the first.
class OXRTypeSystem : public OXRList {
public:
    OXRTypeSystem() : OXRList(LIST_OWNS_ELEMENTS) {}

    // The list takes over the object.
    void addType(OXRType& type) { add(&type); }
    // 1 when listed; with take nonzero the type is also unlinked (not freed).
    int exist(const char* name, int take);
    void remove(const char* name);
    OXRType* get(const char* name) { return lookup(name, 0); }

private:
    // By name; a private name of its own, so that the inherited find() of
    // the list stays visible.
    OXRType* lookup(const char* name, int take);
};

#endif
