#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The library's entry for the benchmark's derivative check: the sum of
   squares of the fit's residual at the parameters x (n = 4). */
double nl_fitssq(double *x, int n);

double nl_fitssq(double *x, int n)
{
    double f[12];

    return nl_ssq(12, n, x, f);
}
