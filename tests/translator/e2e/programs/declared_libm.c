// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-ROAD: mixed
/* Library functions that the program declares itself instead of including
   math.h, and defines in no unit: the C library's, called by their names
   under a prefix too (round plain values, sqrt an intrinsic). */
double round(double);
double sqrt(double);

double F(double *x)
{
    double k = round(4.0 * x[0]);
    return sqrt(x[1] * x[1] + 1.0) + k * x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 0.0;
    g[1] = x[1] / sqrt(x[1] * x[1] + 1.0) + round(4.0 * x[0]);
}
#endif
