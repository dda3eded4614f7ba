/* A static local keeps its value and its derivative between calls: under
   -p its derivative object is made once by the unit's init function and
   released by its final function (the declaration moves to file level, under
   a name of its own when another symbol has its name), and its initializer
   runs once. The harness's -p hooks zero a derivative when its object is
   made and spoil it when released, so one made anew at every call would
   lose what the earlier calls accumulated; they also name their argument,
   which must be visible where the calls stand. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-OPTS: -p
// E2E-REFUSED: -m assoc !-j: static_locals.c, line 15: the active parameter v of step is passed by value
#include <math.h>

static double step(double v)
{
    static double acc = 0.5;
    acc = acc + v;
    return acc;
}

/* The value the call before was given; its static has the name of step's,
   and each keeps its own. */
static double lag(double v)
{
    static double acc[2];
    acc[1] = acc[0];
    acc[0] = v;
    return acc[1];
}

/* step(0.0) reads what the earlier calls left; the difference is what the
   calls in between added. */
double F(double *x)
{
    double before = step(0.0);
    step(x[0]);
    step(x[0] * x[1]);
    lag(x[1] * x[1]);
    return step(sin(x[1])) - before + lag(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 1.0 + x[1];
    g[1] = x[0] + cos(x[1]) + 2.0 * x[1];
}
#endif
