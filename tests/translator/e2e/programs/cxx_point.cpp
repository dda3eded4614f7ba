// A struct with a const member function, called on the object, through
// the pointer dereferenced and through ->; passed by value and by pointer.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.7 0.3; -1.1 0.4
// E2E-REFUSED: -m assoc: cxx_point.cpp, line 13: the active parameter a of dot is passed by value
#include <cmath>

struct P {
    double x, y;
    double norm() const { return std::sqrt(x * x + y * y); }
};

static double dot(P a, const P *b)
{
    return a.x * b->x + a.y * b->y;
}

double F(double *x)
{
    double x0 = x[0], x1 = x[1];
    P p = {x0, x1};
    P *pp = &p;
    return p.norm() + (*pp).norm() + pp->norm() + dot(p, pp);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double n = std::sqrt(x[0] * x[0] + x[1] * x[1]);
    g[0] = 3 * x[0] / n + 2 * x[0];
    g[1] = 3 * x[1] / n + 2 * x[1];
}
#endif
