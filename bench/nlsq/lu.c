/*
 * Factors a matrix in its own storage, with U on and above the diagonal and the multipliers below
 * it, and uses the stored factors to overwrite a right-hand side. Row exchanges are passed between
 * the two routines in piv. The status of nl_lufac has to be checked before nl_lusolve is called,
 * because the latter divides by the diagonal without testing it.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* LU factorization with partial pivoting of the n x n matrix a, in place;
   piv[k] is the row exchanged with row k. */
int nl_lufac(int n, double *a, int *piv)
{
    int i, j, k, info = NL_OK;

    for (k = 0; k < n; k++) {
        int p = k;
        double big = fabs(a[k + k * n]);
        for (i = k + 1; i < n; i++) {
            /* Taking the largest entry keeps the multipliers at 1 or less in size; on a tie the
               upper row stays. */
            if (fabs(a[i + k * n]) > big) {
                big = fabs(a[i + k * n]);
                p = i;
            }
        }
        piv[k] = p;
        /* The column has no usable pivot, so U keeps a zero on its diagonal. The loop still goes
           on, which leaves piv filled for each k. */
        if (big == 0.0) {
            info = NL_SINGULAR;
            continue;
        }
        if (p != k) {
            for (j = 0; j < n; j++) {
                double t = a[k + j * n];
                a[k + j * n] = a[p + j * n];
                a[p + j * n] = t;
            }
        }
        for (i = k + 1; i < n; i++)
            a[i + k * n] /= a[k + k * n];
        for (j = k + 1; j < n; j++) {
            double t = a[k + j * n];
            if (t == 0.0)
                continue;
            for (i = k + 1; i < n; i++)
                a[i + j * n] -= t * a[i + k * n];
        }
    }
    return info;
}

void nl_lusolve(int n, const double *a, const int *piv, double *b)
{
    int i, k;

    for (k = 0; k < n; k++) {
        if (piv[k] != k) {
            double t = b[k];
            b[k] = b[piv[k]];
            b[piv[k]] = t;
        }
        for (i = k + 1; i < n; i++)
            b[i] -= a[i + k * n] * b[k];
    }
    /* Back substitution by columns: once b[k] is final, its share is removed from the rows above. */
    for (k = n - 1; k >= 0; k--) {
        b[k] /= a[k + k * n];
        for (i = 0; i < k; i++)
            b[i] -= a[i + k * n] * b[k];
    }
}
