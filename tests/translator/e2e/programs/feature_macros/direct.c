/* Feature-test macros set before the first system include, here directly
   and in config.c through a user header (inlined into its output): the
   system headers of the outputs must see them as the originals' do, though
   the outputs include ad_deriv.h (and math.h through it) first. exp10 is
   declared only under _GNU_SOURCE: without it, the output's call would be
   an implicit declaration, which the harness's compile refuses. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INCLUDE: inc
// E2E-ROAD: both
#define _GNU_SOURCE
#include <math.h>

double scale(int k);

static int two = 2;

double F(double *x)
{
    return exp10(two) * x[0] * x[1] + scale(3) * x[1] * x[1];
}

#ifdef E2E_ANALYTIC
/* F = 100 x0 x1 + x1^2 */
void dF(double *x, double *g)
{
    g[0] = 100.0 * x[1];
    g[1] = 100.0 * x[0] + 2.0 * x[1];
}
#endif
