#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The largest relative difference between fjac and a central difference
   Jacobian; w1 is m n + 2 m long, w2 unused by the caller afterwards. */
double nl_chkjac(int m, int n, const double *x, const double *fjac, double *w1, double *w2)
{
    double worst = 0.0;
    int i, j;

    nl_fdjacc(m, n, x, w1, w1 + m * n, w2, 1e-9);
    for (j = 0; j < n; j++) {
        for (i = 0; i < m; i++) {
            double a = fjac[i + j * m], b = w1[i + j * m];
            double d = fabs(a - b) / (fabs(b) > 1.0 ? fabs(b) : 1.0);
            if (d > worst)
                worst = d;
        }
    }
    return worst;
}
