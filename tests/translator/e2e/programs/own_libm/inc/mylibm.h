/* A numerical library's own versions of C99 functions, written for the
   platforms whose library lacks them or computes them poorly. The program's
   definitions replace the C library's in its link. */
#ifndef MYLIBM_H
#define MYLIBM_H

#include <math.h>

double erf(double x);
double log1p(double x);
double cbrt(double x);
double j0(double x);

#endif
