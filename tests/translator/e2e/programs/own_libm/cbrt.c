#include "mylibm.h"

/* Newton's iteration for y^3 = a, a > 0 */
double cbrt(double a)
{
    double y = a > 1.0 ? a : 1.0;
    int k;
    for (k = 0; k < 60; k++)
        y = (2.0 * y + a / (y * y)) / 3.0;
    return y;
}

/* J0 x = sum (-1)^k (x/2)^(2k) / (k!)^2 */
double j0(double x)
{
    double s = 0.0, t = 1.0, q = 0.25 * x * x;
    int k;
    for (k = 0; k < 25; k++) {
        s += t;
        t *= -q / ((k + 1.0) * (k + 1.0));
    }
    return s;
}
