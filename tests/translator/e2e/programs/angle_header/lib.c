/*
 * Overwrites the caller's array in place; n <= 0 changes nothing.
 */
#include <mylib.h>

/* x[i] := 2 x[i]^2 */
void scale(double *x, int n)
{
    int i;
    for (i = 0; i < n; i++)
        x[i] = 2.0 * x[i] * x[i];
}
