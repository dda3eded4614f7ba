#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The forward-difference Jacobian of the residual at x, whose value there
   is f; w is m long. The step of each variable is eps times its size. */
void nl_fdjac(int m, int n, const double *x, const double *f, double *fjac, double *w, double eps)
{
    double *xx = (double *)malloc(n * sizeof *xx);
    double h0 = sqrt(eps > nl_eps() ? eps : nl_eps());
    int i, j;

    if (xx == NULL)
        return;
    memcpy(xx, x, n * sizeof *xx);
    for (j = 0; j < n; j++) {
        double h = h0 * fabs(x[j]);
        if (h == 0.0)
            h = h0;
        xx[j] = x[j] + h;
        nl_resid(m, n, xx, w);
        xx[j] = x[j];
        for (i = 0; i < m; i++)
            fjac[i + j * m] = (w[i] - f[i]) / h;
    }
    free(xx);
}
