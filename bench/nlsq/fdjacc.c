#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The central-difference Jacobian: twice the residuals of nl_fdjac, an
   error of the step's square. w1 and w2 are m long. */
void nl_fdjacc(int m, int n, const double *x, double *fjac, double *w1, double *w2, double eps)
{
    double *xx = (double *)calloc(n, sizeof *xx);
    double h0 = pow(eps > nl_eps() ? eps : nl_eps(), 1.0 / 3.0);
    int i, j;

    if (xx == NULL)
        return;
    nl_copy(n, x, xx);
    for (j = 0; j < n; j++) {
        double h = h0 * (fabs(x[j]) > 1.0 ? fabs(x[j]) : 1.0);
        xx[j] = x[j] + h;
        nl_resid(m, n, xx, w1);
        xx[j] = x[j] - h;
        nl_resid(m, n, xx, w2);
        xx[j] = x[j];
        for (i = 0; i < m; i++)
            fjac[i + j * m] = (w1[i] - w2[i]) / (2.0 * h);
    }
    free(xx);
}
