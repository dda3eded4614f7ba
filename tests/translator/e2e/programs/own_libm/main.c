// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -0.7 0.4; 0.55 2.5
// E2E-INCLUDE: inc
// E2E-ROAD: mixed-both
// cbrt is listed as intrinsic: the program's own definition replaces it.
// E2E-INIT: cbrt
// E2E-REFUSED: -m assoc !-j: is passed by value
/* A program that defines functions of the C library's names (erf, log1p,
   cbrt, j0) in units of its own and calls them from this one: its calls are
   of its own functions, derivatives through their bodies. Their translations
   take the prefix: without one, math.h's declarations would clash. */
#include "mylibm.h"

double F(double *x)
{
    return erf(x[0]) * cbrt(x[1]) + log1p(x[0] * x[0]) + j0(x[1]) * exp(0.5 * x[0]);
}

#ifdef E2E_ANALYTIC
/* Through the program's erf, cbrt and j0, accurate to the last bits at
   these points, and the C library's j1 (J0' = -J1). */
void dF(double *x, double *g)
{
    double c = cbrt(x[1]);
    double e = exp(0.5 * x[0]);
    g[0] = 1.1283791670955126 * exp(-x[0] * x[0]) * c + 2.0 * x[0] / (1.0 + x[0] * x[0]) + 0.5 * j0(x[1]) * e;
    g[1] = erf(x[0]) / (3.0 * c * c) - j1(x[1]) * e;
}
#endif
