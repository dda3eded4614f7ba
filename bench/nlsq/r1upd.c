#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The upper triangular r of R + u v^T, by rotations: u is reduced to a
   multiple of the first unit vector from the bottom up, which makes r upper
   Hessenberg, and the subdiagonal is then rotated away. u is overwritten. */
void nl_r1upd(int n, double *r, int ldr, double *u, const double *v)
{
    double c, s;
    int j, k;

    for (k = n - 2; k >= 0; k--) {
        nl_givens(u[k], u[k + 1], &c, &s);
        u[k] = c * u[k] + s * u[k + 1];
        u[k + 1] = 0.0;
        nl_rot(n - k, r + k + k * ldr, ldr, r + k + 1 + k * ldr, ldr, c, s);
    }
    for (j = 0; j < n; j++)
        r[j * ldr] += u[0] * v[j];
    for (k = 0; k < n - 1; k++) {
        nl_givens(r[k + k * ldr], r[k + 1 + k * ldr], &c, &s);
        nl_rot(n - k, r + k + k * ldr, ldr, r + k + 1 + k * ldr, ldr, c, s);
        r[k + 1 + k * ldr] = 0.0;
    }
}
