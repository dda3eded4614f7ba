// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
/* A unit that includes system headers and uses a few of their
   declarations: a function taken as a value, a structure returned by a
   library call and read member by member, one named only inside sizeof, an
   enumerator reached through its macro, a standard stream declared again
   around its macro, and a static local that bears the name of a function
   that math.h declares and the unit never calls. */
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

extern FILE *stdout;

static double half(void)
{
    static double j1 = 0.5;
    j1 = j1 * 1.0;
    return j1;
}

double F(double *x)
{
    int (*e)(int) = abs;
    div_t q = div(7, 2);
    double two = (double)(sizeof(struct tm) > 0) + (double)(PTHREAD_CREATE_JOINABLE == 0);
    if (stdout == NULL) two = 0.0;
    return exp(x[0]) * e(-1) * q.quot + x[1] * half() * two + sqrt(x[0] * x[0] + 1.0) * q.rem;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 3.0 * exp(x[0]) + x[0] / sqrt(x[0] * x[0] + 1.0);
    g[1] = 1.0;
}
#endif
