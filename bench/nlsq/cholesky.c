/*
 * Solves symmetric positive definite systems in place, by columns: nl_cholfac overwrites the lower
 * triangle with L, and after its NL_OK nl_cholsolve turns b into the solution.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Cholesky factor L of a symmetric positive definite a (lower triangle
   used and overwritten). */
int nl_cholfac(int n, double *a)
{
    int i, j, k;

    for (j = 0; j < n; j++) {
        double d = a[j + j * n];
        for (k = 0; k < j; k++)
            d -= a[j + k * n] * a[j + k * n];
        /* Columns before j already hold L here, so a is not restored on failure. */
        if (d <= 0.0)
            return NL_SINGULAR;
        d = sqrt(d);
        a[j + j * n] = d;
        for (i = j + 1; i < n; i++) {
            double s = a[i + j * n];
            for (k = 0; k < j; k++)
                s -= a[i + k * n] * a[j + k * n];
            a[i + j * n] = s / d;
        }
    }
    return NL_OK;
}

void nl_cholsolve(int n, const double *a, double *b)
{
    int i, k;

    for (i = 0; i < n; i++) {
        double s = b[i];
        for (k = 0; k < i; k++)
            s -= a[i + k * n] * b[k];
        b[i] = s / a[i + i * n];
    }
    /* Back substitution with L^T: a[k + i * n] reads column i of L, leaving the upper triangle
       untouched. */
    for (i = n - 1; i >= 0; i--) {
        double s = b[i];
        for (k = i + 1; k < n; k++)
            s -= a[k + i * n] * b[k];
        b[i] = s / a[i + i * n];
    }
}
