// References: reference parameters written through, a local reference to a
// variable, and a const reference bound to an expression's value.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.7 0.3
// E2E-REFUSED: -m assoc !-j: cxx_references.cpp, line 8: the active parameter r of polar is passed by value
#include <cmath>

static void polar(double r, double t, double& x, double& y)
{
    x = r * cos(t);
    y = r * sin(t);
}

static double sq(const double& c) { return c * c; }

double F(double *v)
{
    double x0 = v[0], x1 = v[1];
    double x, y;
    polar(x0, x1, x, y);
    double& rx = x;
    rx = rx * 2;
    const double s = x + y;
    return s + sq(x0 + 1.0);
}

#ifdef E2E_ANALYTIC
void dF(double *v, double *g)
{
    g[0] = 2 * cos(v[1]) + sin(v[1]) + 2 * (v[0] + 1);
    g[1] = v[0] * (cos(v[1]) - 2 * sin(v[1]));
}
#endif
