// References bound in declarations: to a variable, an array element and a
// member (the object itself, written through), and const references bound
// to a value, an int and a float (each through a temporary that holds the
// value as it was when bound).
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
#include <cmath>

struct Pt {
    double x, y;
};

double F(double *v)
{
    double a = v[0], w[2] = {v[1], 1.0};
    Pt p;
    p.x = a;
    p.y = v[1];
    double &ra = a, &rw = w[0];
    double &rx = p.x;
    ra = ra * v[1];
    rw = rw + ra;
    rx = std::sin(rx);
    const double &sum = a + w[0];
    int n = 3;
    const double &cn = n;
    float f = 0.5f;
    const double &cf = f;
    a = 0;
    return sum * cn + cf + rx + p.y * w[0];
}

#ifdef E2E_ANALYTIC
void dF(double *v, double *g)
{
    double x0 = v[0], x1 = v[1];
    // sum = 2 x0 x1 + x1, rx = sin(x0), w0 = x1 + x0 x1
    g[0] = 3 * 2 * x1 + std::cos(x0) + x1 * x1;
    g[1] = 3 * (2 * x0 + 1) + (x1 + x0 * x1) + x1 * (1 + x0);
}
#endif
