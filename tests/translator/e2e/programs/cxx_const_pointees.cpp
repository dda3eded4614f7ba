// const kept where a declarator points or refers to a floating type: a
// const member function binds a member to a const double & local and to a
// const double * local, and passes it to a const double & parameter; a
// free function takes a const double * array and a const reference.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: cxx_const_pointees.cpp, line 12: the active parameter a of Poly is passed by value
#include <cmath>

class Poly {
public:
    Poly(double a, double b) : c0_(a), c1_(b) {}
    double eval(double x) const
    {
        const double &ck = c1_;
        const double *p = &c0_;
        return *p + ck * x + square(c0_);
    }
    double square(const double &v) const { return v * v; }

private:
    double c0_, c1_;
};

static double weighted(const double *w, const double &s, int n)
{
    double acc = 0;
    for (int i = 0; i < n; i++)
        acc += w[i] * s;
    return acc + std::sin(w[0]);
}

double F(double *x)
{
    const Poly p(x[0], x[1]);
    const double w[2] = {x[0], 2.0};
    const double &r = x[1];
    return p.eval(x[0]) + weighted(w, r, 2);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 1 + x[1] + 2 * x[0] + x[1] + std::cos(x[0]);
    g[1] = x[0] + x[0] + 2.0;
}
#endif
