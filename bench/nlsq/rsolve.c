#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Back substitution with the upper triangle of r (leading dimension ldr);
   a zero diagonal element leaves the rest of x zero and answers
   NL_SINGULAR. */
int nl_rsolve(int n, const double *r, int ldr, const double *b, double *x)
{
    int i, j, rank = n;

    for (j = 0; j < n; j++)
        if (r[j + j * ldr] == 0.0 && rank == n)
            rank = j;
    for (j = n - 1; j >= 0; j--)
        x[j] = j < rank ? b[j] : 0.0;
    for (j = rank - 1; j >= 0; j--) {
        double s = x[j];
        for (i = j + 1; i < rank; i++)
            s -= r[j + i * ldr] * x[i];
        x[j] = s / r[j + j * ldr];
    }
    return rank == n ? NL_OK : NL_SINGULAR;
}
