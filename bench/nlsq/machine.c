/*
 * Supplies the limits of double as function calls; nl_sqrteps computes its root on the first call
 * and keeps it in a static variable.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The machine's floating-point parameters, from <float.h>. */
double nl_eps(void)
{
    return DBL_EPSILON;
}

double nl_tiny(void)
{
    return DBL_MIN;
}

double nl_huge(void)
{
    return DBL_MAX;
}

double nl_sqrteps(void)
{
    static double s = 0.0;

    if (s == 0.0)
        s = sqrt(DBL_EPSILON);
    return s;
}
