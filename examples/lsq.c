/* Residuals of an exponential model fitted to data:
       r[i] = p[0] exp(p[1] t[i]) - y[i],   i = 0 .. m-1.
   Seeding the two parameters gives the m x 2 Jacobian a least-squares
   solver (Gauss-Newton, Levenberg-Marquardt) needs. */
#include <math.h>

void residual(double *p, double *t, double *y, double *r, int m)
{
    int i;
    for (i = 0; i < m; i++)
        r[i] = p[0] * exp(p[1] * t[i]) - y[i];
}
