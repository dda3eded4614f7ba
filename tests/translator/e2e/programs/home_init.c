/* Translated with no tavo.init in the working directory: the home's init
   file registers the module grad and the intrinsic functions. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -0.6 0.4; 0.7 -0.5
// E2E-ROAD: home
#include <math.h>

double F(double *x)
{
    int e;
    double m = frexp(x[0] + 3.0, &e);
    return asinh(x[0]) * acosh(2.0 + x[1] * x[1]) + atanh(0.3 * x[0]) + log10(1.0 + x[1] * x[1]) +
           ldexp(x[0] * x[1], 3) + m * tanh(x[1]) + cbrt(x[0] * x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    int e;
    double m = frexp(x[0] + 3.0, &e);
    double u = 2.0 + x[1] * x[1], c = cbrt(x[0] * x[1]);
    g[0] = acosh(u) / sqrt(x[0] * x[0] + 1.0) + 0.3 / (1.0 - 0.09 * x[0] * x[0]) + 8.0 * x[1] +
           ldexp(1.0, -e) * tanh(x[1]) + x[1] / (3.0 * c * c);
    g[1] = asinh(x[0]) * 2.0 * x[1] / sqrt(u * u - 1.0) + 2.0 * x[1] / ((1.0 + x[1] * x[1]) * log(10.0)) +
           8.0 * x[0] + m * (1.0 - tanh(x[1]) * tanh(x[1])) + x[0] / (3.0 * c * c);
}
#endif
