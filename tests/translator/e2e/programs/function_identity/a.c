/* A library function used as a value is one function in the whole
   program: the pointer another unit stores compares equal to the one this
   unit takes, as in the original, and calls through either agree; also
   with each unit translated on its own (-t). */
// E2E-N: 2
// E2E-POINTS: 0.5 1.5; -1.25 2.0
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: a.c, line 11: the active parameter number 1 of chosen is passed by value
#include <math.h>

extern double (*chosen)(double);
void choose(int k);

double F(double *x)
{
    double (*g)(double) = &sin;
    choose(1);
    if (chosen == sin && g == chosen && chosen != cos)
        return chosen(x[0]) * x[1] + g(x[1]);
    return x[0] + x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = cos(x[0]) * x[1];
    g[1] = sin(x[0]) + cos(x[1]);
}
#endif
