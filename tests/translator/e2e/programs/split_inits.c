/* Initialized declarations of active variables inside loop bodies and
   blocks: each initialization is differentiated where the declaration
   stands, on every iteration, before later declarations read it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc: split_inits.c, line 31: an initialization of a struct or union holding active values
#include <math.h>

static double weight = 0.5;

struct P { double a; int n; double b; };
typedef const int cint;

/* One initializer form a line, each after the split initialization of w,
   which it reads: what an initializer needs computed first runs after w is
   assigned, in source order, the elements of one list in order. */
static double forms(double *x)
{
    double t;
    double w[2] = {x[0], x[1]};
    double a1[2] = {1.0, sin(w[0])};                        /* call */
    double a2[2] = {w[0] > 0 ? w[1] : 2.0 * w[1], 0.5};     /* ?: */
    double a3[2] = {(double)w[1] * 3.0, (int)(w[0] + 0.5)}; /* cast */
    double a4[2] = {t = w[0] * 2.0, sin(t)};                /* assignment */
    double s = w[0] * w[1];                                 /* scalar */
    int n = (int)(3.0 * w[1]);                              /* int */
    int k[2] = {(int)(2.0 * w[1] + 0.5), 3};                /* int list */
    double m[2][2] = {{w[0], 1.0}, {2.0, cos(w[1])}};       /* nested */
    struct P p = {w[1], (int)(w[0] + 0.5), exp(w[0])};      /* struct */
    struct P p2 = {t = w[1] + 0.25, (int)(t * 2.0), t};     /* in order */
    struct P q = p;                                         /* struct copy */
    struct { struct P p; double z; } r = {p, w[0]};         /* struct element */
    double e[2][2] = {w[1], 1.0, w[0], 2.0};                /* braces left out */
    struct { double a[2]; double b; } f = {w[0], w[1], 3.0};
    double *pw = &w[(int)(w[0] + 5.5) % 2];                 /* pointer */
    double d = {1.5}, d2 = {w[1]};                          /* braced scalar */
    const double c = w[0];                                  /* const */
    const int cn = (int)(3.0 * w[1]);
    cint cn2 = cn + 1;                                      /* const typedef */
    return a1[0] + a1[1] * w[1] + a2[0] + a2[1] + a3[0] + a3[1] + a4[0] + a4[1] + s + n
         + k[0] * w[1] + m[0][0] * m[1][1] + m[0][1] + m[1][0] + p.a * p.b + p.n
         + p2.a + p2.n + p2.b + q.b + *pw
         + r.p.a * r.z + e[0][0] * e[1][0] + e[0][1] + e[1][1] + f.a[0] * f.a[1] * f.b
         + d * d2 + c * cn + cn2;
}

double F(double *x)
{
    double s = 0.0;
    int i;
    for (i = 1; i <= 3; i++) {
        double t = x[0] * i;            /* t = i x0 */
        double u = t * x[1];            /* u = i x0 x1 */
        s = s + u * weight;             /* s = 3 x0 x1 */
    }
    {
        double v = s * x[0];            /* v = 3 x0^2 x1 */
        s = s + v;
    }
    return s + forms(x);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double x0 = x[0], x1 = x[1];
    int k0 = (int)(2.0 * x1 + 0.5), cn = (int)(3.0 * x1), j = (int)(x0 + 5.5) % 2;
    g[0] = 3.0 * x1 + 6.0 * x0 * x1;
    g[1] = 3.0 * x0 + 3.0 * x0 * x0;
    /* forms */
    g[0] += cos(x0) * x1 + 2.0 + 2.0 * cos(2.0 * x0) + x1 + cos(x1) + x1 * exp(x0) + exp(x0)
          + (j == 0) + x1 + x1 + 3.0 * x1 + cn;
    g[1] += sin(x0) + (x0 > 0 ? 1.0 : 2.0) + 3.0 + x0 + k0 - x0 * sin(x1) + exp(x0) + (j == 1)
          + 2.0 + x0 + x0 + 3.0 * x0 + 1.5;
}
#endif
