/* The main unit of a program of two source files. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-OPTS: -p
// E2E-REFUSED: -m assoc !-j: a.c, line 5: the active parameter v of helper is passed by value

double helper(double v);

double F(double *x)
{
    return helper(x[0]) * x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2 * x[0] * x[1];
    g[1] = x[0] * x[0] + 0.5;
}
#endif
