// functions.c for the C++ operator-overloading libraries: the same source,
// included with double standing for the library's active type T. In
// Functions<T, 0> (the plain form) every double of the source is a T, as
// when a C program is moved onto the library's type; in Functions<T, 1> (the
// annotated form) h and t_i of bvp stay double, the library's inactive type.
#ifndef BENCH_FUNCTIONS_HPP
#define BENCH_FUNCTIONS_HPP

namespace bench {
typedef double Passive;

template <class T, int annotated>
struct Functions;

template <class T>
struct Functions<T, 0> {
#define double T
#include "functions.c"
#undef double
#undef PASSIVE
};

template <class T>
struct Functions<T, 1> {
#define PASSIVE Passive
#define double T
#include "functions.c"
#undef double
#undef PASSIVE
};
}  // namespace bench

#endif
