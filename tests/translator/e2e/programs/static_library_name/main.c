// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-ROAD: mixed-both
// E2E-REFUSED: -m assoc !-j: helper.c, line 3: the active parameter v of exp10 is passed by value
/* A function of internal linkage belongs to its unit: helper.c's static
   exp10 is not the exp10 of math.h that this unit calls, on both roads
   (one run over the units, and one run per unit). */
#define _GNU_SOURCE
#include <math.h>

double tenfold_square(double v);

double F(double *x)
{
    return exp10(2.0) * x[0] + x[0] * tenfold_square(x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 100.0 + 10.0 * x[1] * x[1];
    g[1] = 20.0 * x[0] * x[1];
}
#endif
