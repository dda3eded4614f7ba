/* Accessors defined inline in the header with external linkage (C99 inline
   definitions), as numerical libraries ship them; acc.c holds the one
   external definition of each. */
#ifndef ACC_H
#define ACC_H
#include <math.h>

typedef struct {
    int size;
    int stride;
    double *data;
} vec;

inline double acc_get(const double *v, int i);
inline double vec_get(const vec *v, int i);
inline void vec_set(vec *v, int i, double x);
inline double *vec_ptr(vec *v, int i);
inline double vec_norm(const vec *v);

inline double acc_get(const double *v, int i) { return 2.0 * v[i]; }

inline double vec_get(const vec *v, int i) { return v->data[i * v->stride]; }

inline void vec_set(vec *v, int i, double x) { v->data[i * v->stride] = x; }

inline double *vec_ptr(vec *v, int i) { return v->data + i * v->stride; }

/* A loop, a local and an intrinsic in an inline definition. */
inline double vec_norm(const vec *v)
{
    double s = 0.0;
    int i;
    for (i = 0; i < v->size; i++) {
        double e = vec_get(v, i);
        s += e * e;
    }
    return s > 0.0 ? sqrt(s) : 0.0;
}

inline double vec_dot(const vec *a, const vec *b);
inline double vec_dot(const vec *a, const vec *b)
{
    double s = 0.0;
    int i;
    for (i = 0; i < a->size; i++) s += vec_get(a, i) * vec_get(b, i);
    return s;
}
#endif
