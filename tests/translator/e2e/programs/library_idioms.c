/* Idioms of C libraries whose translation must compile: an initializer
   that names its own variable, a member read through a cast pointer, a
   conditional choosing a function, calls through function typedefs, a
   table of functions indexed by an active call, and assert. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.05 -0.5
// E2E-REFUSED: -m assoc !-j: library_idioms.c, line 15: the active parameter number 1 of f is passed by value
#include <assert.h>
#include <stddef.h>
#include <stdlib.h>

typedef struct { double f; double x[2]; } pt;
typedef void *(*munge_t)(void *);
typedef int cmp_t(const void *, const void *);
struct ops { cmp_t *compar; munge_t munge; double (*f)(double); };

static void *ident(void *p) { return p; }
static int cmpd(const void *a, const void *b)
{
    double u = *(const double *) a, v = *(const double *) b;
    return (u > v) - (u < v);
}
static double sq(double v) { return v * v; }
static double tri(double v) { return 3.0 * v; }
static double g1(double v) { return v * v; }
static double g2(double v) { return v + 1.0; }

static void getf(void *k, double *minf) { *minf = ((pt *) k)->f + ((pt *) k)->x[1]; }

static double squares(double a, double b, int n)
{
    double *p = malloc(n * sizeof *p);
    double s = 0;
    int i;
    assert(p != NULL);
    for (i = 0; i < n; i++) p[i] = a * i + b;
    for (i = 0; i < n; i++) s += p[i] * p[i];
    free(p);
    return s;
}

double F(double *x)
{
    pt a;
    struct ops o;
    double m, v[2], *q, r;
    double (*tab[2])(double) = {g1, g2};
    a.f = x[0] * x[1];
    a.x[0] = x[0];
    a.x[1] = x[1];
    getf(&a, &m);
    o.compar = cmpd;
    o.munge = ident;
    o.f = sq;
    o.f = o.f ? sq : NULL;
    v[0] = x[0];
    v[1] = x[1];
    q = (double *) o.munge(v);
    r = squares(x[0], x[1], 3) + m + o.f(x[0]);
    if (o.compar(&v[0], &v[1]) < 0 && (*o.compar)(&v[1], &v[1]) == 0)
        r += q[0] * q[1];
    else
        r += q[0] - q[1];
    return r + tab[(int) (tri(x[0]) * 2.0) % 2](x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    /* squares: b^2 + (a+b)^2 + (2a+b)^2; m = ab + b; sq(a) = a^2 */
    g[0] = 2 * (a + b) + 4 * (2 * a + b) + b + 2 * a;
    g[1] = 2 * b + 2 * (a + b) + 2 * (2 * a + b) + a + 1;
    if (a < b) {
        g[0] += b;
        g[1] += a;
    } else {
        g[0] += 1;
        g[1] -= 1;
    }
    /* tab[(int)(6a) % 2]: g1(b) = b^2 when even, g2(b) = b + 1 when odd */
    if ((int) (6.0 * a) % 2 == 0)
        g[1] += 2 * b;
    else
        g[1] += 1;
}
#endif
