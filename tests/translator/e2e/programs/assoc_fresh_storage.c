/* Under -m assoc a derivative belongs to an address. A declared array, a
   structure with an initializer list and storage from calloc start with
   zero derivatives, whatever the objects that lived there before (the
   arrays of fill, the freed block) left: their constant elements, and
   those the list leaves out, have none. */
// E2E-N: 2
// E2E-POINTS: 0.5 1.5; -1.25 2.0
// E2E-OPTS: -m assoc
#include <stdlib.h>

struct pair {
    double a;
    double b;
};

void fill(double *x, double *out)
{
    double s[4];
    struct pair p;
    int i;
    for (i = 0; i < 4; i++)
        s[i] = 7.0 * x[0] + i;
    p.a = s[1] * x[1];
    p.b = s[2];
    *out = s[0] * s[3] + p.a - p.b;
}

void take(double *x, double *out)
{
    double s[4] = {0.0};
    struct pair p = {1.0, 0.0};
    double t = 2.0;
    s[1] = x[1];
    *out = s[0] + s[1] + s[2] * t + s[3] + p.a + p.b * x[0];
}

double heap(double *x)
{
    double *h, r;
    int i;
    h = calloc(3, sizeof *h);
    for (i = 0; i < 3; i++)
        h[i] = x[0] * x[1];
    free(h);
    h = calloc(3, sizeof *h);
    h[1] = x[0];
    r = h[0] + h[1] + h[2];
    free(h);
    return r;
}

double F(double *x)
{
    double a, b;
    fill(x, &a);
    take(x, &b);
    return a + b + heap(x);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* a = 7x0 (7x0 + 3) + (7x0 + 1) x1 - (7x0 + 2); b = x1 + 1; heap = x0 */
    g[0] = 7.0 * (7.0 * x[0] + 3.0) + 7.0 * (7.0 * x[0]) + 7.0 * x[1] - 7.0 + 1.0;
    g[1] = 7.0 * x[0] + 1.0 + 1.0;
}
#endif
