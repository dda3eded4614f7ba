/*
 * Each pass tests the residual norm, factors a new difference Jacobian, solves for the direction p
 * and lets nl_lsearch scale it. fjac is factored in place, so it holds a Jacobian only until
 * nl_lufac runs. Once piv is allocated, the loop is left by break rather than return, so that the
 * single free at the end is reached.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Newton's method with a backtracking line search on the sum of squares,
   LU of a difference Jacobian at each step. */
int nl_newton(int n, double *x, double *f, double tol, int maxit, double *work, int lwork)
{
    double *fjac = work, *p = fjac + n * n, *xt = p + n, *ft = xt + n, *w = ft + n;
    int *piv;
    int it, j, info = NL_MAXIT;

    if (n < 1 || lwork < nl_worksize(n, n))
        return NL_BADARG;
    piv = (int *)malloc(n * sizeof *piv);
    if (piv == NULL)
        return NL_BADARG;
    nl_resid(n, n, x, f);
    for (it = 0; it < maxit; it++) {
        double f0 = nl_dot(n, f, f), step;
        if (sqrt(f0) <= tol) {
            info = NL_OK;
            break;
        }
        nl_fdjac(n, n, x, f, fjac, w, 0.0);
        if (nl_lufac(n, fjac, piv) != NL_OK) {
            info = NL_SINGULAR;
            break;
        }
        for (j = 0; j < n; j++)
            p[j] = -f[j];
        nl_lusolve(n, fjac, piv, p);
        /* The slope of f^T f along p is 2 f^T J p, which is -2 * f0 when J p = -f. */
        step = nl_lsearch(n, n, x, p, f0, -2.0 * f0, xt, ft);
        /* A search that finds no decrease ends with the same status as a zero pivot; x and f keep
           the last accepted point. */
        if (step == 0.0) {
            info = NL_SINGULAR;
            break;
        }
        nl_copy(n, xt, x);
        nl_copy(n, ft, f);
    }
    free(piv);
    return info;
}
