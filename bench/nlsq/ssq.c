#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The sum of squares of the residual at x (f gets the residual), the root
   mean square of a residual, and the reduction of the sum of squares that
   the linear model J predicts for the step p (w is m long). */
double nl_ssq(int m, int n, const double *x, double *f)
{
    double s;

    nl_resid(m, n, x, f);
    s = nl_enorm(m, f);
    return s * s;
}

double nl_rms(int m, const double *f)
{
    return m > 0 ? nl_enorm(m, f) / sqrt((double)m) : 0.0;
}

double nl_predred(int m, int n, const double *fjac, const double *p, const double *f, double *w)
{
    double a, b;
    int i, j;

    for (i = 0; i < m; i++) {
        double s = f[i];
        for (j = 0; j < n; j++)
            s += fjac[i + j * m] * p[j];
        w[i] = s;
    }
    a = nl_enorm(m, f);
    b = nl_enorm(m, w);
    return a * a - b * b;
}
