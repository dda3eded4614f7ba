/* The smooth C99 functions with derivative rules, listed as intrinsic:
   log1p and expm1 as a distribution library calls them (-expm1(-t) for
   1 - exp(-t), log1p(-exp(-t)) for log(1 - exp(-t))), log2 and exp2,
   hypot, erf and erfc. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -0.6 0.4; 1.2 -0.5
// E2E-INIT: log1p
// E2E-INIT: expm1
// E2E-INIT: log2
// E2E-INIT: exp2
// E2E-INIT: hypot
// E2E-INIT: erf
// E2E-INIT: erfc

double F(double *x)
{
    double a = x[0], b = x[1], y;
    y = -expm1(-a * a) + log1p(b * b) + log1p(-exp(-(1.0 + b * b)));
    y = y + log2(1.0 + a * a) * exp2(b) + hypot(a, b) + erf(a * b) - erfc(b);
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], e = exp(-(1.0 + b * b)), r = sqrt(a * a + b * b);
    double c = 2.0 / sqrt(M_PI) * exp(-a * a * b * b), p = pow(2.0, b);
    g[0] = 2.0 * a * exp(-a * a) + 2.0 * a / ((1.0 + a * a) * log(2.0)) * p + a / r + b * c;
    g[1] = 2.0 * b / (1.0 + b * b) + 2.0 * b * e / (1.0 - e) + log(1.0 + a * a) * p +
           b / r + a * c + 2.0 / sqrt(M_PI) * exp(-b * b);
}
#endif
