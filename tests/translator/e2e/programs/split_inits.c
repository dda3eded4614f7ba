/* Initialized declarations of active variables inside loop bodies and
   blocks: each initialization is differentiated where the declaration
   stands, on every iteration, before later declarations read it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9

static double weight = 0.5;

double F(double *x)
{
    double s = 0.0;
    int i;
    for (i = 1; i <= 3; i++) {
        double t = x[0] * i;            /* t = i x0 */
        double u = t * x[1];            /* u = i x0 x1 */
        s = s + u * weight;             /* s = 3 x0 x1 */
    }
    {
        double v = s * x[0];            /* v = 3 x0^2 x1 */
        s = s + v;
    }
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 3.0 * x[1] + 6.0 * x[0] * x[1];
    g[1] = 3.0 * x[0] + 3.0 * x[0] * x[0];
}
#endif
