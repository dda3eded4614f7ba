/*
 * Hands out zeroed scratch arrays of doubles, to be released with nl_free; NULL answers both a
 * count below one and a failed malloc.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Workspace: every driver fits in nl_worksize(m, n) doubles. */
int nl_worksize(int m, int n)
{
    return 4 * m * n + 6 * n * n + 12 * (m + n) + 16;
}

double *nl_alloc(int n)
{
    double *p;

    if (n <= 0)
        return NULL;
    p = (double *)malloc(n * sizeof *p);
    if (p != NULL)
        memset(p, 0, n * sizeof *p);
    return p;
}

void nl_free(double *p)
{
    free(p);
}
