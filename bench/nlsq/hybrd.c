/*
 * Each pass factors the current Jacobian estimate, takes a dogleg step within delta, and evaluates
 * the residual at the trial point. The pair of step and residual change then corrects fjac, and
 * the trial replaces x and f only if the residual norm fell. The counter stall links the passes:
 * it gathers poor steps until a new difference Jacobian is ordered for the next one.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* A hybrid method for n equations in n unknowns: dogleg steps in a trust
   region with a difference Jacobian at the start and Broyden updates of it
   after each step, a new difference Jacobian when progress stalls. */
int nl_hybrd(int n, double *x, double *f, double tol, int maxit, double *work, int lwork)
{
    double *fjac = work, *r = fjac + n * n, *diag = r + n * n, *qtf = diag + n, *rdiag = qtf + n;
    double *acnorm = rdiag + n, *p = acnorm + n, *w1 = p + n, *w2 = w1 + n, *xt = w2 + n, *ft = xt + n;
    double *qr = ft + n;
    double fnorm, delta = 0.0;
    int it, i, j, stall = 0, fresh = 1;

    if (n < 1 || lwork < nl_worksize(n, n))
        return NL_BADARG;
    nl_resid(n, n, x, f);
    fnorm = nl_enorm(n, f);
    for (it = 0; it < maxit; it++) {
        double fnew, pnorm;
        if (fresh) {
            nl_fdjac(n, n, x, f, fjac, w1, 0.0);
            fresh = 0;
        }
        /* Factored in a copy, since nl_qrfac overwrites its matrix and fjac must survive for the
           Broyden update. */
        memcpy(qr, fjac, n * n * sizeof *qr);
        if (nl_qrfac(n, n, qr, rdiag, acnorm, w1) != NL_OK)
            return NL_BADARG;
        for (j = 0; j < n; j++) {
            for (i = 0; i < n; i++)
                r[i + j * n] = i < j ? qr[i + j * n] : (i == j ? rdiag[j] : 0.0);
        }
        nl_diagupd(n, acnorm, diag, it == 0);
        /* The first region is 100 times the scaled size of x, or 100 when x is zero. diag must be
           set before this. */
        if (it == 0)
            delta = 100.0 * (nl_wnorm(n, diag, x) > 0.0 ? nl_wnorm(n, diag, x) : 1.0);
        nl_copy(n, f, qtf);
        nl_qtb(n, n, qr, rdiag, qtf);
        /* The step solves R p = -Q^T f, hence the sign change. */
        nl_scal(n, -1.0, qtf);
        nl_dogleg(n, r, n, diag, qtf, delta, p, w1, w2);
        pnorm = nl_wnorm(n, diag, p);
        for (j = 0; j < n; j++)
            xt[j] = x[j] + p[j];
        nl_resid(n, n, xt, ft);
        fnew = nl_enorm(n, ft);
        for (i = 0; i < n; i++)
            w2[i] = ft[i] - f[i];
        /* Done before the trial is judged, so a rejected step improves the Jacobian estimate too. */
        nl_broyden(n, n, fjac, p, w2, w1);
        if (fnew < fnorm) {
            nl_copy(n, xt, x);
            nl_copy(n, ft, f);
            /* A gain under one percent counts as a stall: from 10 to 9.95 adds one, from 10 to 9
               resets the count. */
            stall = fnorm - fnew < 0.01 * fnorm ? stall + 1 : 0;
            fnorm = fnew;
            delta = 2.0 * pnorm > delta ? 2.0 * pnorm : delta;
        } else {
            delta *= 0.5;
            stall++;
        }
        /* The second test stops on a region that has shrunk to nothing beside x, so NL_OK does not
           by itself mean that fnorm is within tol. */
        if (fnorm <= tol || delta <= tol * nl_wnorm(n, diag, x))
            return NL_OK;
        if (stall >= 3) {
            fresh = 1;
            stall = 0;
        }
    }
    return NL_MAXIT;
}
