/* A function handed on through a cast to a pointer to a function that
   returns a pointer, as to a thread's start routine: the cast keeps the
   pointer of its return type and its parameter. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

typedef void *(*start_fn)(void *);

static void *run(start_fn f, void *arg)
{
    return f(arg);
}

static void *bump(void *p)
{
    int *k = p;
    (*k)++;
    return p;
}

double F(double *x)
{
    int k = 1;
    run((void *(*)(void *))bump, &k);
    return k * sin(x[0]) * x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2.0 * cos(x[0]) * x[1];
    g[1] = 2.0 * sin(x[0]);
}
#endif
