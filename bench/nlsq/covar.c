/*
 * Works in three stages inside r itself: R is replaced by its inverse column by column, the
 * inverse is multiplied by its own transpose, and the part outside the usable rank is cleared. The
 * inversion stops at the first diagonal that is too small against r[0], and rows and columns from
 * there on come out as zero.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The covariance (R^T R)^-1 from the triangle of r, in its upper triangle,
   through the inverse of R; w is n long. */
void nl_covar(int n, double *r, int ldr, double *w)
{
    double tol = 100.0 * nl_eps() * fabs(r[0]);
    int i, j, k, rank = 0;

    for (k = 0; k < n; k++) {
        if (fabs(r[k + k * ldr]) <= tol)
            break;
        r[k + k * ldr] = 1.0 / r[k + k * ldr];
        /* Earlier columns already hold the inverse, and column k is built from them. For R with
           rows (2, 1) and (0, 4), the second column turns from (1, 4) into (-0.125, 0.25). */
        for (j = 0; j < k; j++) {
            double t = r[k + k * ldr] * r[j + k * ldr];
            r[j + k * ldr] = 0.0;
            for (i = 0; i <= j; i++)
                r[i + k * ldr] -= t * r[i + j * ldr];
        }
        rank = k + 1;
    }
    for (k = 0; k < rank; k++) {
        for (j = 0; j < k; j++) {
            double t = r[j + k * ldr];
            for (i = 0; i <= j; i++)
                r[i + j * ldr] += t * r[i + k * ldr];
        }
        {
            /* Scaled last, because the earlier columns above needed column k of the inverse
               unscaled. */
            double t = r[k + k * ldr];
            for (i = 0; i <= k; i++)
                r[i + k * ldr] *= t;
        }
    }
    for (j = 0; j < n; j++) {
        w[j] = j < rank ? r[j + j * ldr] : 0.0;
        for (i = j + 1; i < n; i++)
            if (j >= rank || i >= rank)
                r[j + i * ldr] = 0.0;
    }
    for (j = 0; j < n; j++)
        r[j + j * ldr] = w[j];
}
