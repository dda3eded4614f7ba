/* Comma lists: as a statement, in a for loop's init and step, and as a
   value, where the leading elements run first, in order, as statements of
   their own; a call discarded through a cast to void, and a conditional
   whose value is discarded. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: comma.c, line 12: the active parameter a of last is passed by value

static double w;

static double last(double *x, double a)
{
    return (w = a * x[1], a = w + x[0], sin(a));
}

double F(double *x)
{
    double s, t, a, b, c, d, u = 0.0, v = 0.0, r[2], e1 = 0.0, e2 = 0.0;
    int i, k = 0;
    s = x[0], t = 3.0 * x[0];
    a = x[1], b = fabs(x[0]), c = sin(b * a);
    (void)sin(x[0]);
    (void)(d = cos(s), 2.0);
    d = (a = a * 2.0, d + a * x[0]);
    for (i = 0, u = x[1], v = sqrt(u * u + 1.0); i < 2; i++, u = u * x[0], v = exp(u)) ;
    r[0] = (k++, r[1] = x[0] * x[1], r[1] + k);
    if (s = s * x[1], s > 10.0) s = 0.0;
    (void)(k > 0 ? (void)sin(t) : (void)0);
    t = (k ? (void)cos(t) : (void)0, t * k);
    x[0] > 0.0 ? (e1 = x[0] * x[1]) : (e2 = x[1]);
    return s + t + a + b + c + d + u + v + r[0] + last(x, t) + e1 + e2;
}

#ifdef E2E_ANALYTIC
/* s = x0 x1, t = 3 x0, a = 2 x1, b = |x0|, c = sin(|x0| x1),
   d = cos(x0) + 2 x1 x0, u = x1 x0^2, v = exp(x1 x0^2), r0 = x0 x1 + 1,
   last = sin(3 x0 x1 + x0), e1 = x0 x1 for x0 > 0, else e2 = x1. */
void dF(double *x, double *g)
{
    double sgn = x[0] > 0 ? 1.0 : -1.0;
    double cc = cos(fabs(x[0]) * x[1]), ev = exp(x[1] * x[0] * x[0]);
    double cl = cos(3.0 * x[0] * x[1] + x[0]);
    g[0] = x[1] + 3 + sgn + cc * sgn * x[1] - sin(x[0]) + 2 * x[1] + 2 * x[1] * x[0] +
           ev * 2 * x[1] * x[0] + x[1] + cl * (3 * x[1] + 1);
    g[1] = x[0] + 2 + cc * fabs(x[0]) + 2 * x[0] + x[0] * x[0] + ev * x[0] * x[0] + x[0] +
           cl * 3 * x[0];
    g[0] += x[0] > 0.0 ? x[1] : 0.0;
    g[1] += x[0] > 0.0 ? x[0] : 1.0;
}
#endif
