// A member function defined inside its class, called on a local object.
// E2E-N: 1
// E2E-POINTS: 0.3; 1.7
// E2E-REFUSED: -m assoc !-j: cxx_wave.cpp, line 10: the active parameter x of eval is passed by value
#include <cmath>

class Wave {
public:
    double a, k;
    double eval(double x) { return a * sin(k * x) + x * x; }
};

double F(double *x)
{
    double x0 = x[0];
    Wave w;
    w.a = 2;
    w.k = 3;
    return w.eval(x0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 6 * cos(3 * x[0]) + 2 * x[0];
}
#endif
