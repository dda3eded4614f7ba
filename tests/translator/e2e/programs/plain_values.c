/* Active values where plain ones are expected: an active double passed to
   int and long parameters of translated functions (converted as the
   original converts them), and floating data read through cast pointers:
   void * user data of a callback, a const void * array in a helper, and a
   qsort comparator sorting an active array by value. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.1 0.9
// E2E-REFUSED: -m assoc !-j: plain_values.c, line 22: the active parameter v of scale is passed by value
// E2E-REFUSED: -m assoc -j: plain_values.c, line 51: argument 1 of qsort points to active data
#include <stdlib.h>

static int imin(int a, int b)
{
    return a < b ? a : b;
}

static long widen(long v)
{
    return v;
}

static double scale(void *data, double v)
{
    double s = *(double *)data;
    return s * v;
}

static double apply(double (*g)(void *, double), void *data, double v)
{
    return g(data, v);
}

static double second(const void *p)
{
    return ((const double *)p)[1];
}

static int cmp(const void *a, const void *b)
{
    return *(const double *)a < *(const double *)b ? -1 : *(const double *)a > *(const double *)b;
}

double F(double *x)
{
    double y[3];
    int k = imin(x[0], x[1]);
    long m = widen(x[0] * 4.0);
    y[0] = x[1] * x[1];
    y[1] = x[0];
    y[2] = x[0] * x[1];
    qsort(y, 3, sizeof y[0], cmp);
    return k * x[0] + m * x[1] + y[0] + 2.0 * y[1] + 3.0 * y[2] + apply(scale, &x[1], x[0]) +
           second(x) + imin(x[1] * 3.0, 2);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    double v[3] = {b * b, a, a * b}, da[3] = {0.0, 1.0, b}, db[3] = {2.0 * b, 0.0, a};
    int i, j, k = imin(a, b);
    long m = (long)(a * 4.0);
    /* the array sorted by value, each entry with its partials */
    for (i = 0; i < 3; i++)
        for (j = 0; j + 1 < 3 - i; j++)
            if (v[j] > v[j + 1]) {
                double t = v[j]; v[j] = v[j + 1]; v[j + 1] = t;
                t = da[j]; da[j] = da[j + 1]; da[j + 1] = t;
                t = db[j]; db[j] = db[j + 1]; db[j + 1] = t;
            }
    g[0] = k + da[0] + 2.0 * da[1] + 3.0 * da[2] + b;
    g[1] = m + db[0] + 2.0 * db[1] + 3.0 * db[2] + a + 1.0;
}
#endif
