/* Active variables of static storage without an initializer, which C
   gives zeros: file-level scalars and arrays (one, two dimensions, a
   float), a tentative definition before the one with an initializer, and
   static locals. Under -p their derivative objects are made by the init
   function; the hooks here make them with NaN values and derivatives, as
   storage allocated without clearing, so the zeros must be assigned after
   that, once (and the value of the initialized definition not overwritten
   by zeros). The setup checks them right after AD_Init; each call of F
   leaves the statics as it found them. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-ROAD: both
// E2E-SETUP: { extern DERIV_TYPE zs, zm[2][3], twice; int k_; for (k_ = 0; k_ < ad_GRAD_MAX; k_++) if (DERIV_grad(zs)[k_] != 0 || DERIV_grad(zm[1][2])[k_] != 0 || DERIV_grad(twice)[k_] != 0) { printf("derivatives not zero after AD_Init\n"); return 1; } if (DERIV_val(zs) != 0 || DERIV_val(zm[0][1]) != 0 || DERIV_val(twice) != 2.5) { printf("values wrong after AD_Init\n"); return 1; } }
double zs;
double zm[2][3];
static double zv[4];
static float zf;
double twice;
double twice = 2.5;

/* Reads the zeros of its statics, then puts them back. */
static double step(const double *v)
{
    static double acc;
    static double hist[3];
    double r = acc + hist[1] + 2.0 * *v;
    acc = acc + *v;
    hist[1] = acc * *v;
    r = r + hist[1];
    acc = 0.0;
    hist[1] = 0.0;
    return r;
}

double F(double *x)
{
    double r = zs * x[0] + zm[1][2] + zv[3] * x[1] + zf + twice * x[1];
    zs = zs + x[0] * x[1];
    r = r + zs;
    zs = 0.0;
    return r + step(&x[0]) + zv[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* r = 2.5 x1 + x0 x1 + 2 x0 + x0 * x0 */
    g[0] = x[1] + 2.0 + 2.0 * x[0];
    g[1] = 2.5 + x[0];
}
#endif
