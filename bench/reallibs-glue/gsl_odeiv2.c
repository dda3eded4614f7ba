/* The ode-initval2 test systems with hand-coded Jacobians (df/dy and
   df/dt) against tavo's derivatives of the right-hand sides, at a point of
   the glue's choosing. The test program is included whole, its main
   renamed. */
#define main odeiv2_test_main
#include "test.c"
#undef main

/* ieee-utils/fp.c sets the floating-point unit with inline assembly, which
   tavo refuses; the test program's gsl_ieee_env_setup needs the symbol. */
int gsl_ieee_set_mode(int precision, int rounding, int exception_mask)
{
    (void) precision;
    (void) rounding;
    (void) exception_mask;
    return 0;
}

static gsl_odeiv2_system *const fns[] = {&rhs_func_lin, &rhs_func_exp, &rhs_func_sin, &rhs_func_stiff,
                                         &rhs_func_cos, &rhs_func_vanderpol, &rhs_func_stifftrig,
                                         &rhs_func_oregonator, &rhs_func_e5, &rhs_func_robertson,
                                         &rhs_func_brusselator};
static const char *const names[] = {"odeiv2/lin", "odeiv2/exp", "odeiv2/sin", "odeiv2/stiff", "odeiv2/cos",
                                    "odeiv2/vanderpol", "odeiv2/stifftrig", "odeiv2/oregonator", "odeiv2/e5",
                                    "odeiv2/robertson", "odeiv2/brusselator"};

int glue_count(void) { return (int) (sizeof names / sizeof names[0]); }
const char *glue_name(int k) { return names[k]; }
/* The inputs are y and t (last); the outputs f. */
void glue_dims(int k, int *n, int *m)
{
    *n = (int) fns[k]->dimension + 1;
    *m = (int) fns[k]->dimension;
}
void glue_x0(int k, double *x)
{
    size_t i, d = fns[k]->dimension;
    for (i = 0; i < d; i++) x[i] = 0.3 + 0.1 * i;
    x[d] = 0.7;
}
void glue_eval(int k, const double *x, double *f, double *jac, double *jac2)
{
    size_t d = fns[k]->dimension, i, j;
    double y[32], dfdy[32 * 32], dfdt[32];
    for (i = 0; i < d; i++) y[i] = x[i];
    fns[k]->function(x[d], y, f, fns[k]->params);
    fns[k]->jacobian(x[d], y, dfdy, dfdt, fns[k]->params);
    for (i = 0; i < d; i++) {
        for (j = 0; j < d; j++) jac[i * (d + 1) + j] = jac2[i * (d + 1) + j] = dfdy[i * d + j];
        jac[i * (d + 1) + d] = jac2[i * (d + 1) + d] = dfdt[i];
    }
}
