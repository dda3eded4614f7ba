// Using-declarations of <cmath>'s C functions, at file level and in a
// function, and a class whose constructor and destructor are defaulted:
// the calls are those of std::exp, std::sin and std::cos.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-REFUSED: -m assoc !-j: cxx_using_math.cpp, line 17: the active parameter v of add is passed by value
#include <cmath>

using std::exp;
using std::sin;

class Acc {
public:
    Acc() = default;
    ~Acc() = default;
    double s;
    void add(double v) { s = s + v; }
};

double F(double *x)
{
    using std::cos;
    Acc acc;
    acc.s = 0.0;
    acc.add(exp(x[0]) * sin(x[1]));
    acc.add(cos(x[0] * x[1]));
    return acc.s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = std::exp(x[0]) * std::sin(x[1]) - x[1] * std::sin(x[0] * x[1]);
    g[1] = std::exp(x[0]) * std::cos(x[1]) - x[0] * std::sin(x[0] * x[1]);
}
#endif
