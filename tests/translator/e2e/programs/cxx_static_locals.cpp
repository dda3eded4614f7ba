// Static locals of a member function defined in its class and of a function
// of a linkage block under -p: each keeps its value and its derivative
// between calls, its derivative object made once by the unit's init
// function (the declaration moves in front of the class or block), which
// then gives its initial value. The harness's -p hooks make an object with
// a NaN value and derivatives and spoil it when released, so one made anew
// at every call would lose what the earlier calls accumulated, and an
// initial value given before the creation would be lost.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-OPTS: -p
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-REFUSED: -m assoc !-j: cxx_static_locals.cpp, line 19: the active parameter v of add is passed by value
#include <cmath>

class Acc {
public:
    double k;
    double add(double v)
    {
        static double total = 0.5;
        total = total + k * v;
        return total;
    }
};

extern "C" {
double last(double v)
{
    static double seen = 0;
    double r = seen;
    seen = v;
    return r;
}
}

// add(0.0) reads what the earlier calls left; the difference is what the
// calls in between added.
double F(double *x)
{
    Acc a;
    a.k = 2;
    double before = a.add(0.0);
    a.add(x[0]);
    a.add(x[0] * x[1]);
    last(x[1] * x[1]);
    return a.add(std::sin(x[1])) - before + last(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2 * (1.0 + x[1]);
    g[1] = 2 * (x[0] + std::cos(x[1])) + 2.0 * x[1];
}
#endif
