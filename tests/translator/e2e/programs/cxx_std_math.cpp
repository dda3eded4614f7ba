// <cmath> through std::, a bool, and static_cast both ways; the init file
// names no C++ preprocessor, so the default one runs. Again with a type
// prefix, which bool, a type of the language, never takes.
// E2E-N: 1
// E2E-POINTS: 0.3; 1.7; -1.1
// E2E-AGAIN: [GENERAL] | type_prefix = T_
#include <cmath>

double F(double *v)
{
    double x0 = v[0];
    bool neg = x0 < 0;
    double r = neg ? -std::sqrt(-x0) : std::sqrt(x0);
    int k = static_cast<int>(neg);
    return r + static_cast<double>(k) * x0 + std::pow(x0, 3.0);
}

#ifdef E2E_ANALYTIC
void dF(double *v, double *g)
{
    g[0] = 1 / (2 * std::sqrt(std::fabs(v[0]))) + (v[0] < 0 ? 1 : 0) + 3 * v[0] * v[0];
}
#endif
