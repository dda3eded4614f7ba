/* The one external definition of each inline accessor. */
#include <acc.h>
extern inline double acc_get(const double *v, int i);
extern inline double vec_get(const vec *v, int i);
extern inline void vec_set(vec *v, int i, double x);
extern inline double *vec_ptr(vec *v, int i);
extern inline double vec_norm(const vec *v);
extern inline double vec_dot(const vec *a, const vec *b);
