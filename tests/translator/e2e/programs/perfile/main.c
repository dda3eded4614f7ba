// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-ROAD: perfile
// E2E-REFUSED: -m assoc !-j: a.c, line 7: the active parameter v of shifted is passed by value
#include <math.h>

double combine(double x, double y);
extern double weights[2];

double F(double *x)
{
    return combine(x[0], x[1]) * exp(0.1 * x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double c = weights[0] * (x[0] * x[0] + 0.5) + weights[1] * sin(x[0] * x[1]);
    double e = exp(0.1 * x[1]);
    double cx = weights[0] * 2.0 * x[0] + weights[1] * cos(x[0] * x[1]) * x[1];
    double cy = weights[1] * cos(x[0] * x[1]) * x[0];
    g[0] = cx * e;
    g[1] = cy * e + c * 0.1 * e;
}
#endif
