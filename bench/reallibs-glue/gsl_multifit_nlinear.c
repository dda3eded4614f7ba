/* The multifit_nlinear test problems (their residuals and hand-coded
   Jacobians, as the library's test program includes them) against tavo's
   derivatives of the residuals. */
#include <config.h>
#include <stdlib.h>
#include <string.h>
#include <gsl/gsl_math.h>
#include <gsl/gsl_test.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_ieee_utils.h>

#include "test_fdf.c"

/* The problem table ends with a null pointer, so the count is found by walking it. */
int glue_count(void)
{
    int k = 0;
    while (test_problems[k]) k++;
    return k;
}
const char *glue_name(int k) { return test_problems[k]->name; }
/* The library's letters are the other way round: its p parameters are the n inputs here, and its n
   residuals are the m outputs. */
void glue_dims(int k, int *n, int *m)
{
    *n = (int) test_problems[k]->fdf->p;
    *m = (int) test_problems[k]->fdf->n;
}
void glue_x0(int k, double *x)
{
    size_t i;
    for (i = 0; i < test_problems[k]->fdf->p; i++) x[i] = test_problems[k]->x0[i];
}
void glue_eval(int k, const double *x, double *f, double *jac, double *jac2)
{
    gsl_multifit_nlinear_fdf *fdf = test_problems[k]->fdf;
    /* Here n counts residuals and p parameters, as in the library, so a row of jac is p long. */
    size_t n = fdf->n, p = fdf->p, i, j;
    gsl_vector *v = gsl_vector_alloc(p), *fv = gsl_vector_alloc(n);
    gsl_matrix *J = gsl_matrix_alloc(n, p);
    for (i = 0; i < p; i++) gsl_vector_set(v, i, x[i]);
    fdf->f(v, fdf->params, fv);
    for (i = 0; i < n; i++) f[i] = gsl_vector_get(fv, i);
    fdf->df(v, fdf->params, J);
    /* One df callback supplies the only hand-coded Jacobian, so both outputs receive the same
       values. */
    for (i = 0; i < n; i++)
        for (j = 0; j < p; j++) jac[i * p + j] = jac2[i * p + j] = gsl_matrix_get(J, i, j);
    gsl_vector_free(v);
    gsl_vector_free(fv);
    gsl_matrix_free(J);
}
