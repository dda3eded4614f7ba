// Functions with C linkage, in a block and alone, call each other.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.7 0.3
// E2E-REFUSED: -m assoc !-j: cxx_extern_c.cpp, line 8: the active parameter x of g is passed by value
#include <cmath>

extern "C" {
double g(double x) { return x * exp(x); }
}
extern "C" double h(double x) { return g(x) * x; }

double F(double *x)
{
    double x0 = x[0], x1 = x[1];
    return g(x0) + h(x1);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = (1 + x[0]) * exp(x[0]);
    g[1] = (2 * x[1] + x[1] * x[1]) * exp(x[1]);
}
#endif
