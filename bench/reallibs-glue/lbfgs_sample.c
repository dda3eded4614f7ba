/* The sample's objective (the extended Rosenbrock function) with its
   hand-coded gradient against tavo's derivative, at the sample's
   starting point. The sample is included whole, its main renamed. */
#define main lbfgs_sample_main
#include "sample.c"
#undef main

int glue_count(void) { return 1; }
const char *glue_name(int k) { return k ? "" : "lbfgs/sample-rosenbrock"; }
void glue_dims(int k, int *n, int *m)
{
    (void) k;
    *n = 8;
    *m = 1;
}
void glue_x0(int k, lbfgsfloatval_t *x)
{
    int i;
    (void) k;
    for (i = 0; i < 8; i += 2) {
        x[i] = -1.2;
        x[i + 1] = 1.0;
    }
}
void glue_eval(int k, const lbfgsfloatval_t *x, lbfgsfloatval_t *f, lbfgsfloatval_t *jac, lbfgsfloatval_t *jac2)
{
    lbfgsfloatval_t g[8];
    int i;
    (void) k;
    f[0] = evaluate(NULL, x, g, 8, 0.0);
    for (i = 0; i < 8; i++) jac[i] = jac2[i] = g[i];
}
