// Special members defaulted in their class (constructor, copy constructor,
// copy assignment, destructor), which the compiler declares alike without
// them: the class is translated as if they were not written, and copies
// are member by member.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-REFUSED: -m assoc !-j: cxx_defaulted.cpp, line 24: the active parameter v of Scale is passed by value
// E2E-REFUSED: -m assoc -j: cxx_defaulted.cpp, line 35: an initialization of a struct or union holding active values
#include <cmath>

class Pair {
public:
    Pair() = default;
    Pair(const Pair &) = default;
    Pair &operator=(const Pair &) = default;
    ~Pair() = default;
    double a;
    double b;
    double product() const { return a * b; }
};

struct Scale {
    double k;
    Scale(double v) : k(v) {}
    Scale(const Scale &) = default;
    ~Scale() = default;
    double times(double v) { return k * v; }
};

double F(double *x)
{
    Pair p;
    p.a = x[0] + 1.0;
    p.b = x[1] * x[0];
    Pair q = p;
    Pair r;
    r = q;
    r.a = r.a * 2.0;
    Scale s(x[1]);
    Scale t = s;
    return r.product() + p.a * t.times(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    // 2 (x0 + 1) x1 x0 + (x0 + 1) x1 x0
    g[0] = 3 * (2 * x[0] + 1) * x[1];
    g[1] = 3 * (x[0] + 1) * x[0];
}
#endif
