/*
 * Turns status codes into text and prints a result with one parameter per line.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Indexed by the NL_ codes 0 to 3, so the order must match nlsq.h; a new code needs an entry here
   and a higher bound in nl_message. */
static const char *const messages[] = {"converged", "iteration limit reached", "singular Jacobian",
                                       "invalid arguments"};

const char *nl_message(int info)
{
    return info >= 0 && info < 4 ? messages[info] : "unknown status";
}

void nl_report(FILE *out, const char *what, int n, const double *x, double fnorm, int info)
{
    int j;

    fprintf(out, "%s: %s, |f| = %.6e\n", what, nl_message(info), fnorm);
    for (j = 0; j < n; j++)
        fprintf(out, "  x[%d] = %.12g\n", j, x[j]);
}
