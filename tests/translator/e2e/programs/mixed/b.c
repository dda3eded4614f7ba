// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-ROAD: mixed
// E2E-REFUSED: -m assoc !-j: a.c, line 12: the active parameter x of scaled is passed by value
#include <math.h>

extern double k[2];
extern int calls;
double scaled(double x);

double F(double *x)
{
    return scaled(x[0]) * sin(x[1]) * k[1] + calls * 0.0;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double s = k[0] * x[0] + k[1] * x[0] * x[0];
    g[0] = (k[0] + 2.0 * k[1] * x[0]) * sin(x[1]) * k[1];
    g[1] = s * cos(x[1]) * k[1];
}
#endif
