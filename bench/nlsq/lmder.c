/*
 * Each pass differences and factors the Jacobian, copies its triangle into the square array r, and
 * asks nl_lmpar for a step within delta. The trial residual then decides two separate things: how
 * delta changes and whether x and f move. par is carried from pass to pass as the starting guess
 * for the next search, and diag only grows, so lengths measured with it stay comparable.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Levenberg-Marquardt for min ||f(x)||^2, m >= n, with difference
   Jacobians: QR of the Jacobian, the parameter from nl_lmpar, the trust
   region grown or shrunk by the ratio of actual to predicted reduction.
   work is nl_worksize(m, n) long. */
int nl_lmder(int m, int n, double *x, double *f, double tol, int maxit, double *work, int lwork)
{
    double *fjac = work, *diag = fjac + m * n, *qtf = diag + n, *rdiag = qtf + m;
    double *acnorm = rdiag + n, *p = acnorm + n, *wa = p + n, *xt = wa + 3 * n * n + 3 * n, *ft = xt + n;
    double *r;
    double fnorm, delta = 0.0, par = 0.0;
    int it, i, j, info = NL_MAXIT;

    if (m < n || n < 1 || lwork < nl_worksize(m, n))
        return NL_BADARG;
    r = ft + m;
    fnorm = sqrt(nl_ssq(m, n, x, f));
    for (it = 0; it < maxit; it++) {
        double pnorm, fnew, actred, prered, ratio;
        /* Needed even after a rejected step, when x has not moved, because nl_qrfac overwrote
           fjac. */
        nl_fdjac(m, n, x, f, fjac, wa, 0.0);
        if (nl_qrfac(m, n, fjac, rdiag, acnorm, wa) != NL_OK)
            return NL_BADARG;
        /* nl_qrfac keeps the diagonal in rdiag and reflector data below it, so R is assembled here
           with zeros underneath. */
        for (j = 0; j < n; j++) {
            for (i = 0; i < j; i++)
                r[i + j * n] = fjac[i + j * m];
            r[j + j * n] = rdiag[j];
            for (i = j + 1; i < n; i++)
                r[i + j * n] = 0.0;
        }
        nl_diagupd(n, acnorm, diag, it == 0);
        if (it == 0) {
            delta = 100.0 * nl_wnorm(n, diag, x);
            if (delta == 0.0)
                delta = 100.0;
        }
        /* Works on a copy because f must survive a rejected step. The copy is m long since the
           reflectors reach down to row m, though only the first n entries are used afterwards. */
        nl_copy(m, f, qtf);
        nl_qtb(m, n, fjac, rdiag, qtf);
        nl_scal(n, -1.0, qtf);
        par = nl_lmpar(n, r, n, diag, qtf, delta, par, p, wa);
        pnorm = nl_wnorm(n, diag, p);
        for (j = 0; j < n; j++)
            xt[j] = x[j] + p[j];
        fnew = sqrt(nl_ssq(m, n, xt, ft));
        /* The relative drop in the sum of squares: from 10 to 8 gives 1 - 0.64 = 0.36. A trial
           that is no better, or not a number, gets -1. */
        actred = fnew < fnorm ? 1.0 - (fnew / fnorm) * (fnew / fnorm) : -1.0;
        {
            double s = 0.0;
            for (j = 0; j < n; j++) {
                double t = 0.0;
                for (i = 0; i <= j; i++)
                    t += r[i + j * n] * p[j];
                s += t * t;
            }
            prered = s / (fnorm * fnorm) + 2.0 * par * (pnorm / fnorm) * (pnorm / fnorm);
        }
        ratio = prered != 0.0 ? actred / prered : 0.0;
        /* Above 0.25 and below 0.75 delta stays as it is, unless par is 0. The doubling starts
           from pnorm, not delta, so a short step with par = 0 can also reduce delta: 100 with
           pnorm 1 becomes 2. */
        if (ratio <= 0.25)
            delta = 0.5 * (pnorm < delta ? pnorm : delta);
        else if (par == 0.0 || ratio >= 0.75)
            delta = 2.0 * pnorm;
        /* A ratio between 1e-4 and 0.25 still moves x although delta was just cut. */
        if (ratio >= 1e-4) {
            nl_copy(n, xt, x);
            nl_copy(m, ft, f);
            if (fnorm - fnew <= tol * fnorm) {
                fnorm = fnew;
                info = NL_OK;
                break;
            }
            fnorm = fnew;
        }
        if (delta <= tol * nl_wnorm(n, diag, x)) {
            info = NL_OK;
            break;
        }
    }
    return info;
}
