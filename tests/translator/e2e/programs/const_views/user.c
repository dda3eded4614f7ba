/* A const view initialized from a call after an initialized local (its
   initializer is split off: the variable is assigned, so it is declared
   without the const of its typedef), a function returning a const view
   (its temporary is initialized where the call stands), and definitions
   returning pointers to const active data (the const kept, as in the
   prototype); struct members pointing to const data, as an optimizer's
   data block has them, keep the const. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INCLUDE: inc
// E2E-CFLAGS: -Wno-ignored-qualifiers
#include <views.h>

static vec_const_view whole(const double *b) { return vec_view_array(b, 2); }

typedef struct {
    int n;
    const double *lo, *hi;
} bounds_t;

static double width(const double *lo, const double *hi)
{
    bounds_t b;
    b.n = 1;
    b.lo = lo;
    b.hi = hi;
    return b.hi[0] - b.lo[0];
}

double F(double *x)
{
    double s = 0.0;
    vec_const_view v = vec_view_array(x, 2);
    vec_cptr p = vec_const_ptr(&v.vector, 1);
    int i;
    s += *vec_const_ptr(&v.vector, 0) * *p;
    for (i = 0; i < 2; i++) {
        vec_const_view w = whole(x);
        s += w.vector.data[i];
    }
    return s + width(x, x + 1);
}

#ifdef E2E_ANALYTIC
/* F = x0 x1 + x0 + x1 + (x1 - x0) */
void dF(double *x, double *g)
{
    g[0] = x[1];
    g[1] = x[0] + 2.0;
}
#endif
