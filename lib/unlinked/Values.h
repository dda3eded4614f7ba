#ifndef TAVO_LIB_UNLINKED_VALUES_H
#define TAVO_LIB_UNLINKED_VALUES_H

#include <cstdint>

#include "lib/Object.h"

// Numbers as objects, so they can be stored in containers and compared.
// Neither is copied (copy() is the root's).
class Integer : public Object {
public:
    explicit Integer(int value) : value(value) {}
    int isA() const override { return ISA_INTEGER; }
    int hashValue() const override { return value; }
    int isEquiv(const Object* other) const override;
    int getValue() const { return value; }

private:
    int value;
};

class Double : public Object {
public:
    explicit Double(double value) : value(value) {}
    int isA() const override { return ISA_DOUBLE; }
    // The value truncated toward zero, held within the int range; NaN gives 0.
    int hashValue() const override;
    // Equal values; a NaN equals nothing.
    int isEquiv(const Object* other) const override;
    double getValue() const { return value; }

private:
    double value;
};

// A pair of 32-bit words, equal when both words are.
class Dual : public Object {
public:
    Dual(uint32_t first, uint32_t second) : first(first), second(second) {}
    int isA() const override { return ISA_DUAL; }
    int isEquiv(const Object* other) const override;
    uint32_t getFirst() const { return first; }
    uint32_t getSecond() const { return second; }

private:
    uint32_t first;
    uint32_t second;
};

#endif
