/* A right operand of && or || that hoists statements (a call, a cast)
   keeps its test with them, under the left operand's condition: read
   outside it, compilers warned that a temporary may be used uninitialized,
   and a double operand of 0.5 must stay true. */
// E2E-N: 2
// E2E-POINTS: 0.7 1.3; -0.4 2.0; 0.9 3.5; -1.2 0.0

#include <math.h>

double F(double *x)
{
    int i = 3;
    double r = x[0], h = 0.5 * x[1];
    if (x[0] > 0.0 && sin((double)i * x[1]) + 0.2)
        r = r * x[1];
    if (x[0] < 0.0 || h)
        r = r + x[0];
    if (x[0] < 0.0 || (double)i / 6.0)
        r = r * 3.0;
    if (x[0] > 0.0 && !(x[1] > (double)i))
        r = r * x[0];
    if ((0.25 >= 2.0) && ((int)x[0] >= 10.0))
        r = r * 2.0;
    return r;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double r = x[0], dr0 = 1.0, dr1 = 0.0;
    if (x[0] > 0.0 && sin(3.0 * x[1]) + 0.2 != 0.0) {
        dr0 = dr0 * x[1];
        dr1 = r;
        r = r * x[1];
    }
    if (x[0] < 0.0 || x[1] != 0.0) {
        r = r + x[0];
        dr0 += 1.0;
    }
    r = r * 3.0;
    dr0 *= 3.0;
    dr1 *= 3.0;
    if (x[0] > 0.0 && !(x[1] > 3.0)) {
        dr0 = dr0 * x[0] + r;
        dr1 = dr1 * x[0];
    }
    g[0] = dr0;
    g[1] = dr1;
}
#endif
