/* The systems of nonlinear equations of the examples (vecfcn, with the
   hand-coded Jacobians of vecjac) against tavo's derivatives, at each
   problem's starting point (the sizes of testdata/neq.data, up to 30
   inputs). */
#include "cminpack.h"
#include "vec.h"
#define real __cminpack_real__

static const int probs[][2] = {{1, 2},  {2, 4},  {3, 2},  {4, 4},  {5, 3},  {6, 6},  {6, 9},  {7, 5},
                               {7, 6},  {7, 7},  {7, 8},  {7, 9},  {8, 10}, {8, 30}, {9, 10}, {10, 1},
                               {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}};
static const char *const names[] = {"neq/1",  "neq/2",  "neq/3",  "neq/4",   "neq/5",  "neq/6",  "neq/6b",
                                    "neq/7",  "neq/7b", "neq/7c", "neq/7d",  "neq/7e", "neq/8",  "neq/8b",
                                    "neq/9",  "neq/10", "neq/10b", "neq/11", "neq/12", "neq/13", "neq/14"};

int glue_count(void) { return (int) (sizeof probs / sizeof probs[0]); }
const char *glue_name(int k) { return names[k]; }
void glue_dims(int k, int *n, int *m) { *n = *m = probs[k][1]; }
void glue_x0(int k, real *x) { hybipt(probs[k][1], x, probs[k][0], 1.0); }
void glue_eval(int k, const real *x, real *f, real *jac, real *jac2)
{
    int n = probs[k][1], i, j;
    real fjac[30 * 30];
    vecfcn(n, x, f, probs[k][0]);
    vecjac(n, x, fjac, n, probs[k][0]);
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++) jac[i * n + j] = jac2[i * n + j] = fjac[i + j * n];
}
