#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The dogleg step in the trust region delta: Gauss-Newton when it fits,
   otherwise the combination of it and the scaled gradient that reaches the
   boundary. w1 and w2 are n long. */
void nl_dogleg(int n, const double *r, int ldr, const double *diag, const double *qtb,
               double delta, double *x, double *w1, double *w2)
{
    double gnorm, qnorm, sgnorm, bnorm, temp, alpha;
    int i, j;

    if (nl_rsolve(n, r, ldr, qtb, x) == NL_OK) {
        qnorm = nl_wnorm(n, diag, x);
        if (qnorm <= delta)
            return;
    } else {
        qnorm = 2.0 * delta;
    }
    /* The gradient direction scaled by diag. */
    for (j = 0; j < n; j++) {
        double s = 0.0;
        for (i = 0; i <= j; i++)
            s += r[i + j * ldr] * qtb[i];
        w1[j] = s / diag[j];
    }
    gnorm = nl_enorm(n, w1);
    sgnorm = 0.0;
    alpha = delta / qnorm;
    if (gnorm != 0.0) {
        for (j = 0; j < n; j++)
            w1[j] = w1[j] / gnorm / diag[j];
        for (j = 0; j < n; j++) {
            double s = 0.0;
            for (i = j; i < n; i++)
                s += r[j + i * ldr] * w1[i];
            w2[j] = s;
        }
        temp = nl_enorm(n, w2);
        sgnorm = gnorm / temp / temp;
        alpha = 0.0;
        if (sgnorm < delta) {
            bnorm = nl_enorm(n, qtb);
            temp = bnorm / gnorm * (bnorm / qnorm) * (sgnorm / delta);
            temp = temp - delta / qnorm * (sgnorm / delta) * (sgnorm / delta) +
                   sqrt((temp - delta / qnorm) * (temp - delta / qnorm) +
                        (1.0 - (delta / qnorm) * (delta / qnorm)) * (1.0 - (sgnorm / delta) * (sgnorm / delta)));
            alpha = delta / qnorm * (1.0 - (sgnorm / delta) * (sgnorm / delta)) / temp;
        }
    }
    temp = (1.0 - alpha) * (sgnorm < delta ? sgnorm : delta);
    for (j = 0; j < n; j++)
        x[j] = temp * w1[j] + alpha * x[j];
}
