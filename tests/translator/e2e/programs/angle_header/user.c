/* A library header in angle brackets, found in a directory the user gave:
   scale is translated with the rest, and the call passing active data goes
   through. "stdio.h" in quotes is found in the compiler's own directories:
   a system header, written back as an include line. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INCLUDE: inc
#include <mylib.h>
#include "stdio.h"

double F(double *x)
{
    double a[2];
    a[0] = x[0];
    a[1] = x[1] * x[0];
    scale(a, 2);
    return a[0] + a[1];
}

#ifdef E2E_ANALYTIC
/* F = 2 x0^2 + 2 x0^2 x1^2 */
void dF(double *x, double *g)
{
    g[0] = 4.0 * x[0] + 4.0 * x[0] * x[1] * x[1];
    g[1] = 4.0 * x[0] * x[0] * x[1];
}
#endif
