/* Braces left out around rows whose extent is an enumerator, around values
   of the inputs: each value lands where C puts it. Under -p the list
   becomes assignments after the array's creation, the extents counted
   from the enumerators' values. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

double F(double *x)
{
    enum { TWO = 2 };
    double m[2][TWO] = {x[1], 1.5, x[0]};
    return m[0][0] * m[1][0] + m[0][1] * x[0] + m[1][1];
}

#ifdef E2E_ANALYTIC
/* m = {{x1, 1.5}, {x0, 0}} */
void dF(double *x, double *g)
{
    g[0] = x[1] + 1.5;
    g[1] = x[0];
}
#endif
