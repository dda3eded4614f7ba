/* A program in C90, compiled with -ansi -pedantic as its translation is:
   the output must draw no warning the original does not. Its translation
   declares after statements (an inactive initializer that needs statements
   first, a const one that waits for them, the temporary of a call returning
   a struct with a const member, initialized where it is needed), and calls
   pow, whose derivative rule tests a value for finiteness, which C90 has
   no function for. */
#if 0
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-STD: -ansi -pedantic
// E2E-REFUSED: -m assoc !-j: c90_dialect.c, line 28: the active parameter v of level is passed by value
#endif
#include <math.h>

struct tag {
    const int id;
    int n;
};

static struct tag make(int n)
{
    struct tag t = { 7, 0 };
    t.n = n;
    return t;
}

static int level(double v)
{
    return v > 0.0 ? 2 : 3;
}

double F(double *x)
{
    double t = x[0] * x[1];
    int k = level(x[0] * x[1]);
    const int m = level(t) + 1;
    double s = pow(x[0], 2.0) + k * t;
    s = s + make(m).n * x[1];
    {
        double u = sin(x[1]);
        const double w = u * 0.5;
        s = s + w + fabs(x[0]);
    }
    return s;
}

#ifdef E2E_ANALYTIC
/* k = m - 1 = 2 for x0 x1 > 0, else 3:
   F = x0^2 + k x0 x1 + (k + 1) x1 + sin(x1) / 2 + |x0| */
void dF(double *x, double *g)
{
    double k = x[0] * x[1] > 0.0 ? 2.0 : 3.0;
    g[0] = 2.0 * x[0] + k * x[1] + (x[0] < 0.0 ? -1.0 : 1.0);
    g[1] = k * x[0] + k + 1.0 + 0.5 * cos(x[1]);
}
#endif
