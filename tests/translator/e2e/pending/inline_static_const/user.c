// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-INCLUDE: inc
// E2E-REFUSED: -m assoc !-j: poly.h, line 3: the active parameter x of poly is passed by value
#include <poly.h>

double F(double *x) { return poly(x[0]) * x[1]; }

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = (-0.5 + 0.5 * x[0]) * x[1];
    g[1] = 1.0 + x[0] * (-0.5 + 0.25 * x[0]);
}
#endif
