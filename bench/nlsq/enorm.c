/*
 * Computes plain and scaled vector lengths by keeping risky squares relative to the largest value
 * concerned. nl_enorm does this in one pass, rescaling its outer sums whenever a new largest
 * component turns up, and joins the sums at the end. nl_wnorm takes two passes, one to find the
 * largest product and one to sum.
 */
#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The Euclidean norm in three sums (small, middle and large components),
   so that neither squares of tiny components underflow nor squares of huge
   ones overflow. */
double nl_enorm(int n, const double *x)
{
    double small = 0.0, mid = 0.0, large = 0.0;
    double xsmall = 0.0, xlarge = 0.0;
    /* Dividing by n keeps the whole of mid below 1e300, not just each square. */
    double lo = 1e-150, hi = 1e150 / (n > 0 ? n : 1);
    int i;

    for (i = 0; i < n; i++) {
        double a = fabs(x[i]);
        if (a > lo && a < hi) {
            mid += a * a;
        } else if (a <= lo) {
            /* A zero component fails both tests and adds nothing, which also avoids 0 / 0 while
               xsmall is still zero. */
            if (a > xsmall) {
                double r = xsmall / a;
                small = 1.0 + small * r * r;
                xsmall = a;
            } else if (a > 0.0) {
                double r = a / xsmall;
                small += r * r;
            }
        } else {
            /* A new largest value counts as 1 and the old sum is rescaled to it: for 3e200 then
               4e200, large goes from 1 to 1 + 0.75^2 = 1.5625, and the result is 4e200 * 1.25 =
               5e200. */
            if (a > xlarge) {
                double r = xlarge / a;
                large = 1.0 + large * r * r;
                xlarge = a;
            } else {
                double r = a / xlarge;
                large += r * r;
            }
        }
    }
    if (large != 0.0)
        return xlarge * sqrt(large + (mid / xlarge) / xlarge);
    if (mid != 0.0) {
        if (mid >= xsmall)
            return sqrt(mid * (1.0 + (xsmall / mid) * (xsmall * small)));
        return sqrt(xsmall * (mid / xsmall + xsmall * small));
    }
    return xsmall * sqrt(small);
}

/* The norm of the scaled vector d x. */
double nl_wnorm(int n, const double *d, const double *x)
{
    double s = 0.0, big = 0.0;
    int i;

    for (i = 0; i < n; i++) {
        double a = fabs(d[i] * x[i]);
        if (a > big)
            big = a;
    }
    /* Without this return a zero vector would divide 0 by 0 below. */
    if (big == 0.0)
        return 0.0;
    for (i = 0; i < n; i++) {
        double r = d[i] * x[i] / big;
        s += r * r;
    }
    return big * sqrt(s);
}
