#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Standard errors of the fitted parameters: the covariance from the R of
   the Jacobian at the solution, scaled by the residual variance. se is n
   long, work nl_worksize(m, n). */
int nl_stderr(int m, int n, const double *x, double *se, double *work);

int nl_stderr(int m, int n, const double *x, double *se, double *work)
{
    double *f = work, *fjac = f + m, *rdiag = fjac + m * n, *acnorm = rdiag + n, *w = acnorm + n;
    double *r = w + m + n, s2;
    int i, j;

    if (m <= n)
        return NL_BADARG;
    s2 = nl_ssq(m, n, x, f) / (m - n);
    nl_fdjac(m, n, x, f, fjac, w, 0.0);
    if (nl_qrfac(m, n, fjac, rdiag, acnorm, w) != NL_OK)
        return NL_BADARG;
    for (j = 0; j < n; j++)
        for (i = 0; i < n; i++)
            r[i + j * n] = i < j ? fjac[i + j * m] : (i == j ? rdiag[j] : 0.0);
    nl_covar(n, r, n, w);
    for (j = 0; j < n; j++)
        se[j] = sqrt(fabs(r[j + j * n]) * s2);
    return NL_OK;
}
