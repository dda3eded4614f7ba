// The cubic p(t) = x0 + x1 t + x2 t^2 + x1 x2 t^3 on [0, b], b = 1 + x0^2/2.
// F is the integral of p by Simpson's rule plus the integral of p p' by
// Gauss-Legendre: both rules are exact there, so F = I + (p(b)^2 - p(0)^2)/2
// with I = sum c_k b^(k+1) / (k+1), and the analytic gradient follows.
// E2E-N: 3
// E2E-POINTS: 0.5 1.0 -0.3; -1.2 0.4 0.8; 0.9 -0.6 1.1
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: the active parameter v of setCoef is passed by value
// E2E-REFUSED: -m assoc -j: main.cpp, line 20: a return of a struct or union holding active values
#include "quad.h"

static Polynomial cubic(const double *x)
{
    Polynomial p(3);
    p.setCoef(0, x[0]);
    p.setCoef(1, x[1]);
    p.setCoef(2, x[2]);
    p.setCoef(3, x[1] * x[2]);
    return p;
}

double F(double *x)
{
    Polynomial p = cubic(x);
    Interval iv(0.0, 1.0 + 0.5 * x[0] * x[0]);
    Simpson simpson(4);
    GaussLegendre3 gauss;
    Quadrature area = simpson.integrate(p, iv);
    Quadrature half = gauss.integrate(p.times(p.derivative()), iv);
    return area.value() + half.value();
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double b = 1.0 + 0.5 * x[0] * x[0];
    double c[4] = {x[0], x[1], x[2], x[1] * x[2]};
    double pb = c[0] + b * (c[1] + b * (c[2] + b * c[3]));
    double dpb = c[1] + b * (2 * c[2] + b * 3 * c[3]);
    // dI/dc_k = b^(k+1) / (k+1), dI/db = p(b); d(p(b)^2/2) = p(b) dp(b).
    g[0] = b + pb * x[0] + pb * (1 + dpb * x[0]) - c[0];
    g[1] = b * b / 2 + b * b * b * b / 4 * x[2] + pb * (b + x[2] * b * b * b);
    g[2] = b * b * b / 3 + b * b * b * b / 4 * x[1] + pb * (b * b + x[1] * b * b * b);
}
#endif
