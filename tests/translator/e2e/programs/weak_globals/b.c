// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.9
// E2E-ROAD: both
// E2E-REFUSED: -p: a.c, line 6: under -p the derivative object of the file-level variable k
double k = 3.0;
extern double lone;
double scaled(const double *v);

double F(double *x)
{
    double s = scaled(&x[0]);
    return s * x[1] + k * x[0] * x[0] + lone * x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 3.0 * x[1] + 6.0 * x[0];
    g[1] = 3.0 * x[0] + 0.5 + 0.5;
}
#endif
