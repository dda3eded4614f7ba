/* The multiroots test systems with hand-coded Jacobians against tavo's
   derivatives of the systems. */
#include <config.h>
#include <gsl/gsl_math.h>
#include <gsl/gsl_multiroots.h>
#include "test_funcs.h"

/* fns, names and inits share one index, so their entries must stay in the same order, and
   glue_count repeats their length as a literal. */
static gsl_multiroot_function_fdf *const fns[] = {&rosenbrock, &roth, &brownscal, &powellscal, &powellsing,
                                                  &wood, &helical, &dbv, &trig};
static const char *const names[] = {"multiroots/rosenbrock", "multiroots/roth", "multiroots/brownscal",
                                    "multiroots/powellscal", "multiroots/powellsing", "multiroots/wood",
                                    "multiroots/helical", "multiroots/dbv", "multiroots/trig"};
static void (*const inits[])(gsl_vector *) = {rosenbrock_initpt, roth_initpt, brownscal_initpt,
                                              powellscal_initpt, powellsing_initpt, wood_initpt,
                                              helical_initpt, dbv_initpt, trig_initpt};

int glue_count(void) { return 9; }
const char *glue_name(int k) { return names[k]; }
/* Each system has as many equations as unknowns, so one size serves for both inputs and outputs. */
void glue_dims(int k, int *n, int *m)
{
    *n = (int) fns[k]->n;
    *m = (int) fns[k]->n;
}
void glue_x0(int k, double *x)
{
    gsl_vector *v = gsl_vector_alloc(fns[k]->n);
    size_t i;
    /* The starting-point routine fills a gsl_vector, so the values pass through a temporary one
       before they reach the plain array x. */
    inits[k](v);
    for (i = 0; i < fns[k]->n; i++) x[i] = gsl_vector_get(v, i);
    gsl_vector_free(v);
}
void glue_eval(int k, const double *x, double *f, double *jac, double *jac2)
{
    size_t n = fns[k]->n, i, j;
    gsl_vector *v = gsl_vector_alloc(n), *fv = gsl_vector_alloc(n);
    gsl_matrix *J = gsl_matrix_alloc(n, n);
    for (i = 0; i < n; i++) gsl_vector_set(v, i, x[i]);
    fns[k]->f(v, fns[k]->params, fv);
    for (i = 0; i < n; i++) f[i] = gsl_vector_get(fv, i);
    fns[k]->df(v, fns[k]->params, J);
    /* Rows are n long: with n = 2, the derivative of output 1 by input 0 lands in jac[2]. */
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++) jac[i * n + j] = gsl_matrix_get(J, i, j);
    /* The combined callback overwrites fv and J, so the results of f and df must be copied out
       before it runs. Its Jacobian goes to jac2, while its function values are dropped. */
    fns[k]->fdf(v, fns[k]->params, fv, J);
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++) jac2[i * n + j] = gsl_matrix_get(J, i, j);
    gsl_vector_free(v);
    gsl_vector_free(fv);
    gsl_matrix_free(J);
}
