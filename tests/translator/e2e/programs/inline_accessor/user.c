/* Inline accessors of a user header called from translated code: their
   translations call the run-time header's helpers, which an inline
   definition with external linkage may refer to only when they are not
   static (gcc warns in every unit that includes the header otherwise). */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: inc/acc.h, line 16: the active parameter x of vec_set is passed by value
#include <acc.h>

double F(double *x)
{
    double d[4];
    vec v = {2, 2, d};
    vec_set(&v, 0, x[0] * x[1]);
    vec_set(&v, 1, acc_get(x, 1));
    *vec_ptr(&v, 1) += x[0];
    return acc_get(x, 0) * x[1] + vec_norm(&v) + vec_dot(&v, &v);
}

#ifdef E2E_ANALYTIC
#include <math.h>
/* v = (x0 x1, 2 x1 + x0); F = 2 x0 x1 + |v| + |v|^2 */
void dF(double *x, double *g)
{
    double a = x[0] * x[1], b = 2.0 * x[1] + x[0], n = sqrt(a * a + b * b);
    g[0] = 2.0 * x[1] + (a * x[1] + b) / n + 2.0 * (a * x[1] + b);
    g[1] = 2.0 * x[0] + (a * x[0] + 2.0 * b) / n + 2.0 * (a * x[0] + 2.0 * b);
}
#endif
