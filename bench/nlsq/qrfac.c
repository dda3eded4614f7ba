#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Householder QR of the m x n matrix a (m >= n) without pivoting. On
   return the upper triangle of a holds R without its diagonal, which is in
   rdiag; below it the Householder vectors, scaled so that their first
   component is their norm's inverse. acnorm gets the norms of a's columns
   on entry. */
int nl_qrfac(int m, int n, double *a, double *rdiag, double *acnorm, double *w)
{
    int i, j, k;

    if (m < n || n < 1)
        return NL_BADARG;
    for (j = 0; j < n; j++) {
        acnorm[j] = nl_enorm(m, a + j * m);
        w[j] = acnorm[j];
    }
    for (j = 0; j < n; j++) {
        double *col = a + j * m + j;
        double nrm = nl_enorm(m - j, col);
        if (nrm == 0.0) {
            rdiag[j] = 0.0;
            continue;
        }
        if (col[0] < 0.0)
            nrm = -nrm;
        for (i = 0; i < m - j; i++)
            col[i] /= nrm;
        col[0] += 1.0;
        for (k = j + 1; k < n; k++) {
            double *ck = a + k * m + j;
            double s = 0.0;
            for (i = 0; i < m - j; i++)
                s += col[i] * ck[i];
            s = s / col[0];
            for (i = 0; i < m - j; i++)
                ck[i] -= s * col[i];
            if (w[k] != 0.0) {
                double t = ck[0] / w[k];
                double u = 1.0 - t * t;
                w[k] = u > 0.0 ? w[k] * sqrt(u) : 0.0;
                if (0.05 * (w[k] / acnorm[k]) * (w[k] / acnorm[k]) <= nl_eps())
                    w[k] = nl_enorm(m - j - 1, ck + 1);
            }
        }
        rdiag[j] = -nrm;
    }
    return NL_OK;
}

/* b := Q^T b with the factor that nl_qrfac left in a. */
void nl_qtb(int m, int n, const double *a, const double *rdiag, double *b)
{
    int i, j;

    for (j = 0; j < n; j++) {
        const double *col = a + j * m + j;
        double s = 0.0;
        if (rdiag[j] == 0.0 || col[0] == 0.0)
            continue;
        for (i = 0; i < m - j; i++)
            s += col[i] * b[j + i];
        s = -s / col[0];
        for (i = 0; i < m - j; i++)
            b[j + i] += s * col[i];
    }
}
