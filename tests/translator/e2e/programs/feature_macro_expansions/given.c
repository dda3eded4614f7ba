/*
 * Computes 2.5 a^2; WANT_LEVEL must be settled before the first system include.
 */
#ifndef WANT_LEVEL
#define WANT_LEVEL 200809L
#endif
#define _POSIX_C_SOURCE WANT_LEVEL
#include <stdlib.h>
#include <string.h>

double given(double a)
{
    char *s = strdup("2.5");
    double v = atof(s) * a * a;
    free(s);
    return v;
}
