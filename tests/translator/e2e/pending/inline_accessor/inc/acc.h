/*
 * Defines an inline accessor returning twice the element at an index.
 */
#ifndef ACC_H
#define ACC_H
inline double acc_get(const double *v, int i);
inline double acc_get(const double *v, int i) { return 2.0 * v[i]; }
#endif
