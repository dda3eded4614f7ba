/*
 * Tries the undamped step first and returns 0 if it fits the region. Otherwise nl_lmpar keeps a
 * bracket lo to hi and calls lmstep for each trial par, comparing the scaled length of the
 * resulting x with delta. r is only read, so each trial starts from the same triangle. delta must
 * be positive because it is a divisor.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The Levenberg-Marquardt parameter for the trust region delta: the step
   x solves (R^T R + par D^2) x = R^T qtb, and par is found by safeguarded
   secant steps on ||D x|| - delta. Answers par. w is 3 n long. */
static void lmstep(int n, const double *r, int ldr, const double *diag, const double *qtb,
                   double par, double *x, double *w)
{
    /* The matrix and the right side share w, which therefore has to hold n * n + n doubles. */
    double *a = w, *b = w + n * n;
    int i, j, k;

    for (j = 0; j < n; j++) {
        for (i = 0; i < n; i++) {
            double s = 0.0;
            /* R is zero below its diagonal, so the product needs rows only up to the smaller of i
               and j. */
            for (k = 0; k <= i && k <= j; k++)
                s += r[k + i * ldr] * r[k + j * ldr];
            a[i + j * n] = s;
        }
        a[j + j * n] += par * diag[j] * diag[j];
    }
    for (j = 0; j < n; j++) {
        double s = 0.0;
        for (k = 0; k <= j; k++)
            s += r[k + j * ldr] * qtb[k];
        b[j] = s;
    }
    if (nl_cholfac(n, a) != NL_OK) {
        for (j = 0; j < n; j++)
            x[j] = 0.0;
        return;
    }
    nl_cholsolve(n, a, b);
    for (j = 0; j < n; j++)
        x[j] = b[j];
}

double nl_lmpar(int n, const double *r, int ldr, const double *diag, const double *qtb,
                double delta, double par, double *x, double *w)
{
    double lo = 0.0, hi = 0.0, fp, dxn;
    int it;

    if (nl_rsolve(n, r, ldr, qtb, x) == NL_OK) {
        dxn = nl_wnorm(n, diag, x);
        if (dxn <= 1.1 * delta)
            return 0.0;
    } else {
        dxn = 2.0 * delta;
    }
    hi = nl_enorm(n, qtb) / delta;
    {
        double dmin = diag[0];
        int j;
        for (j = 1; j < n; j++)
            if (diag[j] < dmin)
                dmin = diag[j];
        if (dmin > 0.0)
            hi /= dmin * dmin;
    }
    /* A carried-over par outside the bracket is replaced by half of hi, as lo is still 0: with hi
       = 8, a par of 0 becomes 4. */
    if (par <= lo || par >= hi)
        par = 0.5 * (lo + hi) > 1e-3 * hi ? 0.5 * (lo + hi) : 1e-3 * hi;
    for (it = 0; it < 30; it++) {
        lmstep(n, r, ldr, diag, qtb, par, x, w);
        dxn = nl_wnorm(n, diag, x);
        fp = dxn - delta;
        /* Ten percent either way is accepted, and x then belongs to the par that is returned. */
        if (fabs(fp) <= 0.1 * delta)
            break;
        if (fp > 0.0)
            lo = par;
        else
            hi = par;
        /* Too long a step moves par to the geometric mean of the bracket, too short a one halfway
           down to lo. With lo = 1 and hi = 16 the next par is 4; if that is too short, 2.5
           follows. */
        par = fp > 0.0 ? (hi > 0.0 ? sqrt(lo * hi) : 10.0 * par) : 0.5 * (lo + par);
        if (par <= 0.0)
            par = 1e-3 * hi;
    }
    return par;
}
