// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-INCLUDE: inc
#include <acc.h>

// Gives 2 x0 x1, so 1.02 at the first point.
double F(double *x) { return acc_get(x, 0) * x[1]; }

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2.0 * x[1];
    g[1] = 2.0 * x[0];
}
#endif
