/* The shape of a vector library's views: a const view is a typedef of a
   const struct typedef, accessors return pointers to const elements, and
   a typedef names a pointer to const data. */
#ifndef VIEWS_H
#define VIEWS_H
#include <stddef.h>
typedef struct {
    size_t size;
    double *data;
} vec;
typedef struct {
    vec vector;
} _vec_const_view;
typedef const _vec_const_view vec_const_view;
typedef const double *vec_cptr;
_vec_const_view vec_view_array(const double *base, size_t n);
const double *vec_const_ptr(const vec *v, size_t i);
#endif
