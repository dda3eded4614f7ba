// The measurement: the observation itself.
#include "kalman.h"

double direct(const double *z)
{
    return z[0];
}
