#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Backtracking along p from x until the sum of squares decreases enough
   (Armijo, with quadratic interpolation of the step); xt and ft get the
   accepted point and its residual. Answers the step length, 0 when none
   was found. */
double nl_lsearch(int m, int n, const double *x, const double *p, double f0, double slope,
                  double *xt, double *ft)
{
    double lambda = 1.0, f;
    int it, j;

    for (it = 0; it < 20; it++) {
        for (j = 0; j < n; j++)
            xt[j] = x[j] + lambda * p[j];
        f = nl_ssq(m, n, xt, ft);
        if (f <= f0 + 1e-4 * lambda * slope)
            return lambda;
        {
            double q = -slope * lambda * lambda / (2.0 * (f - f0 - slope * lambda));
            lambda = q < 0.1 * lambda ? 0.1 * lambda : (q > 0.5 * lambda ? 0.5 * lambda : q);
        }
    }
    return 0.0;
}
