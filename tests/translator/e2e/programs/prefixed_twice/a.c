/* A file-level name that already begins with the variable prefix gets it
   too: the static k (written ad_k) and the extern ad_k (written ad_ad_k)
   stay two variables, and the original's ad_k, linked beside the
   translation, a third. */
// E2E-N: 2
// E2E-POINTS: 0.5 1.5; -1.25 2.0
// E2E-ROAD: mixed
static double k;
extern double ad_k;

double F(double *x)
{
    k = x[0] * x[1];
    ad_k = x[1];
    return k * 3.0 + ad_k * 2.0;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 3.0 * x[1];
    g[1] = 3.0 * x[0] + 2.0;
}
#endif
