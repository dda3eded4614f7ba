/* The names tavo invents carry the configured prefix (ad_ here, as for
   variables and types): ad_var_N, ad_adji_N, ad_var_ret, ad_cont_N and
   ad_gvec_tmp. A user's name equal to one of them, as written or as its
   prefix makes it, moves the generated name aside:
     ad_var_0     local of F
     var_1        function, written ad_var_1
     var_2        file-level variable, written ad_var_2
     var_ret      function, written ad_var_ret
     ad_adji_0    parameter of a function that calls exp
     ad_cont_0    label in a loop whose continue needs a label of its own
     ad_gvec_tmp  local read in a sum of more than four products */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: mixed
// E2E-REFUSED: -m assoc !-j: names_prefixed.c, line 20: the active parameter v of var_1 is passed by value
#include <math.h>

double var_2 = 2.0;

static double var_1(double v)
{
    return v * var_2;
}

static double var_ret(double v)
{
    return v * v;
}

/* e^a + b */
static double shifted(double a, double ad_adji_0)
{
    return exp(a) + ad_adji_0;
}

double F(double *x)
{
    double ad_var_0 = x[0] * x[1];
    double ad_gvec_tmp = 0.5;
    double s = var_1(x[0]) + var_ret(x[1]) * ad_var_0;
    double t = x[0] * x[1] + x[0] * ad_gvec_tmp + x[1] * s + s * s + ad_var_0 * ad_gvec_tmp;
    int k;
    for (k = 0; k < 3; k = k + (int)var_1(1.0)) {   /* k = 0, 2 */
        if (k == 1)
            continue;
        if (k == 2)
            goto ad_cont_0;
        s = s + x[0];
    ad_cont_0:
        s = s + x[1];
    }
    return s + t + shifted(x[0], x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* s0 = 2 x0 + x0 x1^3; after the loop s = s0 + x0 + 2 x1 */
    double s0 = 2.0 * x[0] + x[0] * x[1] * x[1] * x[1];
    double s0a = 2.0 + x[1] * x[1] * x[1], s0b = 3.0 * x[0] * x[1] * x[1];
    /* t = x0 x1 + 0.5 x0 + x1 s0 + s0^2 + 0.5 x0 x1 */
    g[0] = s0a + 1.0 + 1.5 * x[1] + 0.5 + x[1] * s0a + 2.0 * s0 * s0a + exp(x[0]);
    g[1] = s0b + 2.0 + 1.5 * x[0] + s0 + x[1] * s0b + 2.0 * s0 * s0b + 1.0;
}
#endif
