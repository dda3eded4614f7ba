/* Active variables of static storage with initializers: file-level
   scalars, arrays (a list that leaves elements out, two dimensions, a
   typedef name of an array) and a struct, and static locals of a function called several times. Under -p
   their derivative objects are made by the init function: the hooks here
   make them with NaN derivatives, as storage allocated without clearing,
   so the initial values and zero derivatives must be given after that,
   once. The setup checks them right after AD_Init; each call of F leaves
   the variables as it found them, or reads only what a call added, so its
   results do not depend on the calls before it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-ROAD: both
// E2E-SETUP: { extern DERIV_TYPE gscale, gtab[2][3]; int k_; for (k_ = 0; k_ < ad_GRAD_MAX; k_++) if (DERIV_grad(gscale)[k_] != 0 || DERIV_grad(gtab[1][2])[k_] != 0 || DERIV_grad(gtab[0][1])[k_] != 0) { printf("derivatives not zero after AD_Init\n"); return 1; } if (DERIV_val(gscale) != 1.5 || DERIV_val(gtab[0][1]) != 2.0 || DERIV_val(gtab[1][0]) != 0.5 || DERIV_val(gtab[1][2]) != 0) { printf("values lost after AD_Init\n"); return 1; } }
#include <math.h>

double gscale = 1.5;
double gtab[2][3] = {{1.0, 2.0}, {0.5}};
static double gbias = -0.75;
typedef double vec3[3];
static vec3 gv = {0.5};
struct coef {
    double a;
    double b[2];
    int n;
};
struct coef gcoef = {0.25, {2.0, -1.0}, 3};

/* What this call adds to a running sum; the history the statics hold must
   be read after their creation. */
static double step(const double *v)
{
    static double acc = 0.5;
    static double hist[3] = {3.0, 4.0};
    double before = acc;
    acc = acc + *v * hist[0] / hist[0];
    hist[2] = hist[1];
    hist[1] = *v;
    return acc - before + 0.0 * hist[2];
}

double F(double *x)
{
    double p = x[0] * x[1];
    /* A local array by a typedef name is created before its list too. */
    vec3 loc = {0.25, x[0]};
    double r = gscale * x[0] + gtab[0][1] * x[1] + gtab[1][0] + gtab[1][2] + gbias + gcoef.a * p + gcoef.b[1] +
               gv[0] * x[1] + gv[2] + loc[0] * x[1] + loc[1] + loc[2];
    /* Written with active values, unchanged. */
    gscale = gscale + 0.0 * x[0];
    gtab[1][2] = gtab[1][2] + 0.0 * x[1];
    gbias = gbias - 0.0 * p;
    gv[2] = gv[2] + 0.0 * x[0];
    gcoef.a = gcoef.a + 0.0 * x[1];
    return r + step(&x[0]) + step(&p) + sin(step(&x[1]));
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 1.5 + 0.25 * x[1] + 1.0 + 1.0 + x[1];
    g[1] = 2.0 + 0.25 * x[0] + 0.5 + 0.25 + x[0] + cos(x[1]);
}
#endif
