/* Unsigned and size_t factors of active values under a minus sign: the
   coefficients are computed in the floating type, as C converts the factor
   before multiplying. */
#include <stddef.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

double F(double *x)
{
    unsigned k = 3;
    size_t i, n = 4;
    unsigned long w = 5;
    double y = 0.0, z;
    y -= k * x[0];
    z = 1.0 - k * x[1];
    y = y + z - (w * x[0]);
    y = y + -(k * x[1]);
    for (i = 0; i < n; i++)
        y -= i * x[0] * x[1] + (double)i;
    y = y - (k + w) * x[1] - (w - k) * x[0];
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* y = -3x0 + 1 - 3x1 - 5x0 - 3x1 - 6 x0 x1 - 6 - 8x1 - 2x0 */
    g[0] = -3.0 - 5.0 - 6.0 * x[1] - 2.0;
    g[1] = -3.0 - 3.0 - 6.0 * x[0] - 8.0;
}
#endif
