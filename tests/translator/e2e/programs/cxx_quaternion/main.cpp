// The vector (x[1], x[2], 0) turned by the angle x[0] about z with a unit
// quaternion, then measured: through references to arrays, a class that
// holds a pointer to const data and a measure taking const data, a pointer
// to such a function, and a pointer to const pointers to const.
// F = v0 + 2 v1 + 1.5 (x1^2 + x2^2 + 1), v = (x1 c - x2 s, x1 s + x2 c).
// Under -m assoc the quaternions, returned and passed by value, are refused.
// E2E-N: 3
// E2E-POINTS: 0.3 1.7 -0.4; -1.1 0.4 2.0; 2.5 -0.8 0.6
// E2E-INCLUDE: inc
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-REFUSED: -m assoc !-j: inc/quat.h, line 8: the active parameter w of Quat is passed by value
// E2E-REFUSED: -m assoc -j: quat.cpp, line 16: a return of a struct or union holding active values
#include <cmath>

#include "quat.h"

class Probe {
public:
    Probe(const double *p, Norm4 m) : p_(p), m_(m) {}
    double measure() const { return m_(p_); }
    const double *where() const { return p_; }

private:
    const double *p_;
    Norm4 m_;
};

static double apply(double (*f)(const double *), const double *v)
{
    return f(v);
}

double F(double *x)
{
    double h = 0.5 * x[0];
    Quat q(cos(h), 0.0, 0.0, sin(h));
    double v[3] = {x[1], x[2], 0.0};
    rotate(q, v);
    double w[4] = {v[0], v[1], v[2], 1.0};
    double e[4] = {1.0, 2.0, 0.0, 0.0};
    Probe pr(w, norm2);
    const double *rows[2] = {pr.where(), e};
    const double *const *rp = rows;
    Norm4 n = norm2;
    return dot4(w, e) + pr.measure() + apply(n, rp[0]) * 0.5;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double c = cos(x[0]), s = sin(x[0]);
    g[0] = (-x[1] * s - x[2] * c) + 2.0 * (x[1] * c - x[2] * s);
    g[1] = c + 2.0 * s + 3.0 * x[1];
    g[2] = -s + 2.0 * c + 3.0 * x[2];
}
#endif
