/*
 * Comparisons and the one non-trivial hash for the number objects; the casts check no class, so
 * callers compare isA() first.
 */
#include "lib/unlinked/Values.h"

#include <climits>
#include <cmath>

int Integer::isEquiv(const Object* other) const {
    return other && static_cast<const Integer*>(other)->value == value;
}

int Double::hashValue() const {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int Double::isEquiv(const Object* other) const {
    return other && static_cast<const Double*>(other)->value == value;
}

int Dual::isEquiv(const Object* other) const {
    const Dual* d = static_cast<const Dual*>(other);
    return d && d->first == first && d->second == second;
}
