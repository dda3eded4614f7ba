// Test element: compares by id, counts live instances, copies itself.
#ifndef TAVO_LIB_TESTS_PROBE_H
#define TAVO_LIB_TESTS_PROBE_H

#include <string>
#include <vector>

#include "lib/Container.h"

struct Probe : Object {
    static int live;
    int id;
    explicit Probe(int id) : id(id) { live++; }
    Probe(const Probe& o) : Object(o), id(o.id) { live++; }
    ~Probe() override { live--; }
    int isA() const override { return 250; }
    Object* copy() const override { return new Probe(id); }
    int hashValue() const override { return id; }
    int isEquiv(const Object* o) const override { return static_cast<const Probe*>(o)->id == id; }
};

// Ids of a container's elements in iteration order ("-" for NULL).
inline std::string ids(const Container& c) {
    std::string s;
    ContainerIterator* it = c.initIterator();
    while (*it) {
        Object* o = (*it)++;
        if (!s.empty()) s += ",";
        s += o ? std::to_string(static_cast<Probe*>(o)->id) : "-";
    }
    delete it;
    return s;
}

#endif
