/* modf and frexp write their second result through a pointer. Pointing to
   an active object, modf's integral part is stored there with a zero
   derivative (it was written as a bare double into the active object, whose
   derivative kept its old value); frexp's exponent is an int. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 2.5 1.5; -1.25 3.75; 0.3 -2.6
// E2E-NO-CD

struct part { double ip; int k; };

double F(double *x)
{
    double ip = 0.0, r, a[2], *p = &a[1], m;
    struct part q;
    int e;
    ip = x[1] * 3.0;
    r = modf(x[0], &ip);
    r = r + ip * x[1];
    a[0] = x[1] * 3.0;
    a[1] = x[0];
    modf(x[0] * x[1], a);
    r += modf(x[1], p) * x[0];
    q.ip = x[0];
    r += modf(x[0] + x[1], &q.ip);
    m = frexp(x[0] * x[1], &e);
    return r + a[0] * x[1] + a[1] + q.ip * x[0] + m * e;
}

#ifdef E2E_ANALYTIC
/* With t() the integral part: r = x0 - t(x0) + t(x0) x1; a0 = t(x0 x1),
   a1 = t(x1); the modf term x0 (x1 - t(x1)), q.ip = t(x0 + x1) and
   m = x0 x1 2^-e. */
void dF(double *x, double *g)
{
    double t0 = trunc(x[0]), t01 = trunc(x[0] * x[1]), t1 = trunc(x[1]);
    double tq = trunc(x[0] + x[1]), s;
    int e;
    frexp(x[0] * x[1], &e);
    s = ldexp(1.0, -e) * e;
    g[0] = 1.0 + (x[1] - t1) + 1.0 + tq + s * x[1];
    g[1] = t0 + x[0] + 1.0 + t01 + s * x[0];
}
#endif
