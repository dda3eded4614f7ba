/* Computes 4 a; pasting turns 200809 into 200809L for the headers. */
#define MKLEVEL(x) x##L
#define _POSIX_C_SOURCE MKLEVEL(200809)
#include <stdlib.h>
#include <string.h>

double made(double a)
{
    char *s = strdup("4");
    double v = atof(s) * a;
    free(s);
    return v;
}
