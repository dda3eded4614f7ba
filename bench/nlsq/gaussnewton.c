/*
 * Each pass differences the Jacobian, forms J^T J and -J^T f from it, overwrites the latter with
 * the step and lets nl_lsearch choose how much of that step to take. All arrays are slices of
 * work. x and f are replaced together and only after the search has accepted a point.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Gauss-Newton with a line search: the step from the normal equations,
   solved by Cholesky, for well-conditioned problems. */
int nl_gaussnewton(int m, int n, double *x, double *f, double tol, int maxit, double *work, int lwork)
{
    double *fjac = work, *a = fjac + m * n, *g = a + n * n, *xt = g + n, *ft = xt + n, *w = ft + m;
    int it, i, j, k;

    if (m < n || n < 1 || lwork < nl_worksize(m, n))
        return NL_BADARG;
    nl_resid(m, n, x, f);
    for (it = 0; it < maxit; it++) {
        double f0 = nl_dot(m, f, f), slope, step;
        nl_fdjac(m, n, x, f, fjac, w, 0.0);
        for (j = 0; j < n; j++) {
            for (k = 0; k < n; k++)
                a[k + j * n] = nl_dot(m, fjac + k * m, fjac + j * m);
            g[j] = -nl_dot(m, fjac + j * m, f);
        }
        if (nl_enorm(n, g) <= tol)
            return NL_OK;
        if (nl_cholfac(n, a) != NL_OK)
            return NL_SINGULAR;
        nl_cholsolve(n, a, g);
        /* The solve has turned g into the step, so J^T f is summed again from fjac; the slope of
           f^T f along g is 2 f^T J g. */
        slope = 0.0;
        for (j = 0; j < n; j++) {
            double s = 0.0;
            for (i = 0; i < m; i++)
                s += fjac[i + j * m] * f[i];
            slope += 2.0 * s * g[j];
        }
        step = nl_lsearch(m, n, x, g, f0, slope, xt, ft);
        if (step == 0.0)
            return NL_OK;
        nl_copy(n, xt, x);
        nl_copy(m, ft, f);
        /* The distance just moved is step times the length of g. Adding 1 to the norm of x keeps
           the limit from vanishing when x is near zero. */
        if (step * nl_enorm(n, g) <= tol * (1.0 + nl_enorm(n, x)))
            return NL_OK;
    }
    return NL_MAXIT;
}
