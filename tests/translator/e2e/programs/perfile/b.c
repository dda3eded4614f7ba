#include <math.h>

extern double weights[2];
double shifted(double v);

/* w0 (x^2 + 0.5) + w1 sin(x y) */
double combine(double x, double y)
{
    return weights[0] * shifted(x) + weights[1] * sin(x * y);
}
