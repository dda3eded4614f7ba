/*
 * Wraps a caller's array as a view without copying, so the array must outlive it.
 */
#include <views.h>

_vec_const_view vec_view_array(const double *base, size_t n)
{
    _vec_const_view w;
    w.vector.size = n;
    w.vector.data = (double *) base;
    return w;
}

const double *vec_const_ptr(const vec *v, size_t i)
{
    return (const double *) (v->data + i);
}
