// C++ code written as C, in two units translated in one run, with the
// preprocessor named in the init file; run again with prefixes set.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-INIT: [SYSTEM]
// E2E-INIT: CPP = "c++ -E"
// E2E-AGAIN: [GENERAL] | var_prefix = v_ | type_prefix = t_
// E2E-REFUSED: -m assoc !-j: a.cpp, line 11: the active parameter x of scaled is passed by value
#include <cmath>

double scaled(double x, double s);

static double total;

static void add(double v)
{
    total += v;
}

double F(double *x)
{
    total = 0;
    add(scaled(x[0], 2.0) * x[1]);
    add(std::sqrt(x[1] * x[1] + 1.0));
    return total;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2 * std::cos(2 * x[0]) * x[1];
    g[1] = std::sin(2 * x[0]) + x[1] / std::sqrt(x[1] * x[1] + 1.0);
}
#endif
