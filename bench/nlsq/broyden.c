#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Broyden's rank-one update of the m x n Jacobian from a step dx and the
   change df of the residual: J += (df - J dx) dx^T / (dx^T dx). w is m
   long. */
void nl_broyden(int m, int n, double *fjac, const double *dx, const double *df, double *w)
{
    double dd = nl_dot(n, dx, dx);
    int i, j;

    if (dd == 0.0)
        return;
    for (i = 0; i < m; i++) {
        double s = df[i];
        for (j = 0; j < n; j++)
            s -= fjac[i + j * m] * dx[j];
        w[i] = s / dd;
    }
    for (j = 0; j < n; j++)
        for (i = 0; i < m; i++)
            fjac[i + j * m] += w[i] * dx[j];
}
