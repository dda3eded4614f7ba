#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* A plane rotation (c, s) that zeroes b against a, and its application to
   two strided vectors. */
void nl_givens(double a, double b, double *c, double *s)
{
    if (b == 0.0) {
        *c = 1.0;
        *s = 0.0;
    } else if (fabs(b) > fabs(a)) {
        double t = a / b;
        double u = sqrt(1.0 + t * t);
        *s = (b < 0.0 ? -1.0 : 1.0) / u;
        *c = *s * t;
    } else {
        double t = b / a;
        double u = sqrt(1.0 + t * t);
        *c = (a < 0.0 ? -1.0 : 1.0) / u;
        *s = *c * t;
    }
}

void nl_rot(int n, double *x, int incx, double *y, int incy, double c, double s)
{
    int i;

    for (i = 0; i < n; i++) {
        double xi = x[i * incx], yi = y[i * incy];
        x[i * incx] = c * xi + s * yi;
        y[i * incy] = c * yi - s * xi;
    }
}
