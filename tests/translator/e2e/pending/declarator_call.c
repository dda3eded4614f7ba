/* A later declarator's initializer calls a translated function with
   earlier declarators of the same declaration (a special-function
   library's index arithmetic). */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
static int imax(const int a, const int b) { return a > b ? a : b; }

double F(double *x)
{
    int ja = 3, jb = 5, kmin = imax(ja - 1, jb - 4);
    return kmin * x[0] * x[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2.0 * x[1];
    g[1] = 2.0 * x[0];
}
#endif
