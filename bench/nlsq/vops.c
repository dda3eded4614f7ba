/*
 * Elementwise kernels on contiguous arrays of n doubles; a count of zero or less touches no
 * element, and the two reductions then return 0.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

double nl_dot(int n, const double *x, const double *y)
{
    double s = 0.0;
    int i;

    for (i = 0; i < n; i++)
        s += x[i] * y[i];
    return s;
}

void nl_axpy(int n, double a, const double *x, double *y)
{
    int i;

    if (a == 0.0)
        return;
    for (i = 0; i < n; i++)
        y[i] += a * x[i];
}

void nl_scal(int n, double a, double *x)
{
    int i;

    for (i = 0; i < n; i++)
        x[i] *= a;
}

void nl_copy(int n, const double *x, double *y)
{
    /* A negative n would turn into a huge size_t in the memcpy length. */
    if (n > 0)
        memcpy(y, x, n * sizeof *y);
}

double nl_maxabs(int n, const double *x)
{
    double m = 0.0;
    int i;

    for (i = 0; i < n; i++)
        if (fabs(x[i]) > m)
            m = fabs(x[i]);
    return m;
}
