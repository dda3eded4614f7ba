#include "mylibm.h"

/* erf x = 2/sqrt(pi) sum (-1)^k x^(2k+1) / (k! (2k+1)), for |x| <= 1 */
double erf(double x)
{
    double s = 0.0, t = x, x2 = x * x;
    int k;
    for (k = 0; k < 30; k++) {
        s += t / (2 * k + 1);
        t *= -x2 / (k + 1);
    }
    return 1.1283791670955126 * s;
}

/* log(1 + x) without the cancellation of 1 + x */
double log1p(double x)
{
    double u = 1.0 + x;
    if (u == 1.0)
        return x;
    return log(u) * x / (u - 1.0);
}
