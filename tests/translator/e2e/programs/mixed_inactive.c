/* Linking the original with its translation when INACTIVE_FUNCTIONS and
   INACTIVE_VARIABLES are used: the translation defines them again under
   their own names, so the program declares them static, and each half
   keeps its copy (the original F gives the original values too). */
// E2E-N: 2
// E2E-POINTS: 0.5 3.0; -1.25 0.75
// E2E-ROAD: mixed
// E2E-INIT: [INACTIVE_FUNCTIONS]
// E2E-INIT: offs
// E2E-INIT: [INACTIVE_VARIABLES]
// E2E-INIT: scale
// E2E-NO-CD
static double scale = 2.0;
static double offs(double v) { return v * v + 1.0; }

double F(double *x)
{
    return scale * x[0] * x[1] + offs(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* offs is inactive: its term has no derivative */
    g[0] = 2.0 * x[1];
    g[1] = 2.0 * x[0];
}
#endif
