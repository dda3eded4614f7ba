/* The C99 steps as the home's init file lists them: trunc, round, rint,
   nearbyint and logb are flat between their jumps, so they pass no
   derivative on, as a library's rounded count or split exponent does not;
   the points keep away from the jumps. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -0.6 0.4; 2.1 -1.3
// E2E-ROAD: home
#include <math.h>

double F(double *x)
{
    double a = x[0], b = x[1];
    double k = round(3.0 * a), t = trunc(2.0 * b), r = rint(a + b), n = nearbyint(a - b);
    double e = logb(1.0 + a * a + b * b);
    return a * b * k + t * sin(a) + r * b * b + n * a + e * (a - b) + ldexp(b, (int)e);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    double k = round(3.0 * a), t = trunc(2.0 * b), r = rint(a + b), n = nearbyint(a - b);
    double e = logb(1.0 + a * a + b * b);
    g[0] = b * k + t * cos(a) + n + e;
    g[1] = a * k + 2.0 * r * b - e + ldexp(1.0, (int)e);
}
#endif
