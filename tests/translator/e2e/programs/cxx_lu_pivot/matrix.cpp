// The matrix of the system, row by row, from the inputs.
#include "lu.h"

void fill(double (&a)[9], const double *x)
{
    a[0] = 0.5 * x[0];
    a[1] = 2.0;
    a[2] = x[1];
    a[3] = 3.0;
    a[4] = x[0] * x[1];
    a[5] = 1.0;
    a[6] = x[2];
    a[7] = 1.0;
    a[8] = 4.0 + x[2];
}
