/* The sum that the callee reads through a pointer is the one the call's
   result is added to (e += spread(&e, 1)), in another unit. The original's
   value moves in steps of the large term's rounding, so central
   differences of it measure those steps, not the derivative. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-ROAD: both
// E2E-NO-CD

double spread(const double v[], int m);

double F(double *x)
{
    double e = 1e4 * x[0] * x[1];
    e += spread(&e, 1);
    return e * 1e-4;
}

#ifdef E2E_ANALYTIC
/* spread(&e, 1) is 1.5 e in exact arithmetic */
void dF(double *x, double *g)
{
    g[0] = 2.5 * x[1];
    g[1] = 2.5 * x[0];
}
#endif
