// A class with a member function, under pointer derivatives (-p): the
// run-time calls that create and release derivative objects are kept.
// E2E-N: 1
// E2E-POINTS: 0.3; 1.7
// E2E-OPTS: -p
// E2E-REFUSED: -m assoc !-j: cxx_wave_pointer.cpp, line 12: the active parameter x of eval is passed by value
#include <cmath>

class Wave {
public:
    double a, k;
    double eval(double x) { return a * sin(k * x) + x * x; }
};

double F(double *v)
{
    double x0 = v[0];
    Wave w;
    w.a = 2;
    w.k = 3;
    return w.eval(x0);
}

#ifdef E2E_ANALYTIC
void dF(double *v, double *g) { g[0] = 6 * cos(3 * v[0]) + 2 * v[0]; }
#endif
