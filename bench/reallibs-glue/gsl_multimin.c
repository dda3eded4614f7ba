/* The multimin test functions with hand-coded gradients: each gradient
   against tavo's derivative of the function. Translated with the test
   functions; deriv_main.c drives it. */
#include <config.h>
#include <gsl/gsl_math.h>
#include <gsl/gsl_multimin.h>
#include "test_funcs.h"

/* Defined by the test program, which the glue stands for. */
unsigned int fcount, gcount;

static gsl_multimin_function_fdf *const fns[] = {&rosenbrock, &roth, &wood, &simpleabs};
static const char *const names[] = {"multimin/rosenbrock", "multimin/roth", "multimin/wood", "multimin/simpleabs"};
/* simpleabs's own starting points lie on its kinks, where the hand-coded
   gradient takes the sign of 0 as 1: a point beside them. */
static void simpleabs_beside(gsl_vector *x)
{
    gsl_vector_set(x, 0, 1.5);
    gsl_vector_set(x, 1, 1.25);
}
static void (*const inits[])(gsl_vector *) = {rosenbrock_initpt, roth_initpt, wood_initpt, simpleabs_beside};

int glue_count(void) { return 4; }
const char *glue_name(int k) { return names[k]; }
void glue_dims(int k, int *n, int *m)
{
    *n = (int) fns[k]->n;
    *m = 1;
}
void glue_x0(int k, double *x)
{
    gsl_vector *v = gsl_vector_alloc(fns[k]->n);
    size_t i;
    inits[k](v);
    for (i = 0; i < fns[k]->n; i++) x[i] = gsl_vector_get(v, i);
    gsl_vector_free(v);
}
/* f: the function's value; jac: its gradient by the hand-coded df, then by fdf. */
void glue_eval(int k, const double *x, double *f, double *jac, double *jac2)
{
    size_t n = fns[k]->n, i;
    gsl_vector *v = gsl_vector_alloc(n), *g = gsl_vector_alloc(n);
    double f2;
    for (i = 0; i < n; i++) gsl_vector_set(v, i, x[i]);
    f[0] = fns[k]->f(v, fns[k]->params);
    fns[k]->df(v, fns[k]->params, g);
    for (i = 0; i < n; i++) jac[i] = gsl_vector_get(g, i);
    fns[k]->fdf(v, fns[k]->params, &f2, g);
    for (i = 0; i < n; i++) jac2[i] = gsl_vector_get(g, i);
    gsl_vector_free(v);
    gsl_vector_free(g);
}
