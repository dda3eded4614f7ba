/* The least-squares test problems of the examples (ssqfcn, with the
   hand-coded Jacobians of ssqjac) against tavo's derivatives of the
   residuals, at each problem's starting point (the sizes of
   testdata/ssq.data, up to 30 inputs). */
#include "cminpack.h"
#include "ssq.h"
#define real __cminpack_real__

/* Each row holds the problem number, its inputs n and its residuals m: {11, 6, 31} is problem 11
   with 6 inputs and 31 residuals. */
static const int probs[][3] = {{1, 5, 10},  {1, 5, 50},  {2, 5, 10},  {2, 5, 50},  {3, 5, 10},  {3, 5, 50},
                               {4, 2, 2},   {5, 3, 3},   {6, 4, 4},   {7, 2, 2},   {8, 3, 15},  {9, 4, 11},
                               {10, 3, 16}, {11, 6, 31}, {11, 9, 31}, {11, 12, 31}, {12, 3, 10}, {13, 2, 10},
                               {14, 4, 20}, {15, 1, 8},  {15, 8, 8},  {15, 9, 9},  {15, 10, 10}, {16, 10, 10},
                               {16, 30, 30}, {17, 5, 33}, {18, 11, 65}};
/* Runs parallel to probs, whose length alone sets glue_count, so a new row there needs a name at
   the same index here. */
static const char *const names[] = {"ssq/1",  "ssq/1b", "ssq/2",  "ssq/2b", "ssq/3",  "ssq/3b", "ssq/4",
                                    "ssq/5",  "ssq/6",  "ssq/7",  "ssq/8",  "ssq/9",  "ssq/10", "ssq/11",
                                    "ssq/11b", "ssq/11c", "ssq/12", "ssq/13", "ssq/14", "ssq/15", "ssq/15b",
                                    "ssq/15c", "ssq/15d", "ssq/16", "ssq/16b", "ssq/17", "ssq/18"};

int glue_count(void) { return (int) (sizeof probs / sizeof probs[0]); }
const char *glue_name(int k) { return names[k]; }
void glue_dims(int k, int *n, int *m)
{
    *n = probs[k][1];
    *m = probs[k][2];
}
void glue_x0(int k, real *x) { lmdipt(probs[k][1], x, probs[k][0], 1.0); }
void glue_eval(int k, const real *x, real *f, real *jac, real *jac2)
{
    int n = probs[k][1], m = probs[k][2], i, j;
    /* Sized by the largest m (65, problem 18) and the largest n (30, problem 16); a bigger row in
       probs needs a bigger array. */
    real fjac[65 * 30];
    ssqfcn(m, n, x, f, probs[k][0]);
    ssqjac(m, n, x, fjac, m, probs[k][0]);
    /* fjac is stored by columns with leading dimension m, jac by rows of n: with m = 10 and n = 5,
       entry (2, 3) moves from fjac[32] to jac[13]. */
    for (i = 0; i < m; i++)
        for (j = 0; j < n; j++) jac[i * n + j] = jac2[i * n + j] = fjac[i + j * m];
}
