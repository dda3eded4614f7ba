#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The problem the programs solve: a data fit y = a exp(-b t) + c sin(d t)
   to twelve points that the function itself generates with small
   disturbances (m = 12, n = 4), or, for n == m, a chain of coupled
   equations. */
void nl_resid(int m, int n, const double *x, double *f)
{
    int i;

    if (m == n) {
        for (i = 0; i < n; i++) {
            double left = i > 0 ? x[i - 1] : 0.0, right = i < n - 1 ? x[i + 1] : 0.0;
            f[i] = (3.0 - 2.0 * x[i]) * x[i] - left - 2.0 * right + 1.0;
        }
        return;
    }
    for (i = 0; i < m; i++) {
        double t = 0.25 * i;
        double y = 2.5 * exp(-0.7 * t) + 0.8 * sin(1.3 * t) + 0.01 * cos(7.0 * i);
        f[i] = x[0] * exp(-x[1] * t) + x[2] * sin(x[3] * t) - y;
    }
}
