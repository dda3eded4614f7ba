/* Numerical check of the gradient helpers of ad_fwdgrad.h, with the target
 * aliasing each operand in turn.  Exit status 0 when every check holds.
 * Three directions unless the build sets another count, so that the
 * helpers' unrolled and vectorized loops are checked too. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#ifndef ad_GRAD_MAX
#define ad_GRAD_MAX 3
#endif
/* The pairs' one-pass loop even for three directions. */
#define AD_GRAD_ONE_PASS_MIN 0
#include "ad_fwdgrad.h"

static int failures;

static void expect_vec(const char* what, const double* got, const double* want) {
    int i;
    for (i = 0; i < ad_GRAD_MAX; i++) {
        if (fabs(got[i] - want[i]) > 1e-14 * (1.0 + fabs(want[i]))) {
            printf("FAIL %s [%d]: got %.17g, want %.17g\n", what, i, got[i], want[i]);
            failures++;
        }
    }
}

/* Eight distinct operand gradients and their coefficients: the first three
   directions as written, the others filled in by fill_operands. */
static const double G3[8][3] = {{1.0, 2.0, 3.0},    {-0.5, 0.25, 4.0}, {7.0, -1.0, 0.125}, {0.0, 10.0, -3.0},
                                {5.5, -6.0, 0.375}, {-2.25, 1.0, 8.0}, {3.0, 0.5, -0.75},  {-9.0, 4.5, 2.0}};
static const double A[8] = {2.0, -3.0, 0.5, 1.5, -0.25, 4.0, -1.75, 0.625};
static double G[8][ad_GRAD_MAX];
static double G0[ad_GRAD_MAX]; /* old target for acc */

static void fill_operands(void) {
    int j, i;
    for (i = 0; i < ad_GRAD_MAX; i++) {
        for (j = 0; j < 8; j++) G[j][i] = i < 3 ? G3[j][i] : 0.125 * ((7 * j + 3 * i) % 23) - 1.5;
        G0[i] = i == 0 ? 0.75 : i == 1 ? -2.0 : i == 2 ? 9.0 : 0.25 * (i % 5) - 0.5;
    }
}

/* ops[k] = the k + 1 operand arrays passed to a helper; target is t. */
static void call(int acc, int k, double* t, double* const ops[8]) {
    if (!acc) {
        switch (k) {
            case 1:
                ad_grad_axpy_1(t, A[0], ops[0]);
                break;
            case 2:
                ad_grad_axpy_2(t, A[0], ops[0], A[1], ops[1]);
                break;
            case 3:
                ad_grad_axpy_3(t, A[0], ops[0], A[1], ops[1], A[2], ops[2]);
                break;
            case 4:
                ad_grad_axpy_4(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3]);
                break;
            case 5:
                ad_grad_axpy_5(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4]);
                break;
            case 6:
                ad_grad_axpy_6(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5]);
                break;
            case 7:
                ad_grad_axpy_7(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5], A[6], ops[6]);
                break;
            case 8:
                ad_grad_axpy_8(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5], A[6], ops[6], A[7], ops[7]);
                break;
        }
    } else {
        switch (k) {
            case 1:
                ad_grad_acc_1(t, A[0], ops[0]);
                break;
            case 2:
                ad_grad_acc_2(t, A[0], ops[0], A[1], ops[1]);
                break;
            case 3:
                ad_grad_acc_3(t, A[0], ops[0], A[1], ops[1], A[2], ops[2]);
                break;
            case 4:
                ad_grad_acc_4(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3]);
                break;
            case 5:
                ad_grad_acc_5(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4]);
                break;
            case 6:
                ad_grad_acc_6(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                              ops[5]);
                break;
            case 7:
                ad_grad_acc_7(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                              ops[5], A[6], ops[6]);
                break;
            case 8:
                ad_grad_acc_8(t, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                              ops[5], A[6], ops[6], A[7], ops[7]);
                break;
        }
    }
}

/* For each helper, each operand count and each alias position (-1: none),
   compare with the sum computed from the original arrays.  When the target
   is operand j, it starts out holding G[j], which is also the old value an
   acc helper adds to. */
static void check_axpy_and_acc(void) {
    int acc, k, alias, j, i;
    char what[64];
    for (acc = 0; acc <= 1; acc++) {
        for (k = 1; k <= 8; k++) {
            for (alias = -1; alias < k; alias++) {
                double ops_store[8][ad_GRAD_MAX], t_store[ad_GRAD_MAX];
                double *ops[8], *t;
                double want[ad_GRAD_MAX];
                memcpy(ops_store, G, sizeof ops_store);
                for (j = 0; j < 8; j++) ops[j] = ops_store[j];
                memcpy(t_store, G0, sizeof t_store);
                t = alias < 0 ? t_store : ops[alias];
                for (i = 0; i < ad_GRAD_MAX; i++) {
                    want[i] = acc ? (alias < 0 ? G0[i] : G[alias][i]) : 0.0;
                    for (j = 0; j < k; j++) want[i] += A[j] * G[j][i];
                }
                call(acc, k, t, ops);
                sprintf(what, "%s_%d alias %d", acc ? "acc" : "axpy", k, alias);
                expect_vec(what, t, want);
            }
        }
    }
}

/* g = sum A[j] ops[j], then h += b g, in one call or as the two calls the
   two statements make. */
static void call_pair(int fused, int k, double* g, double* h, double b, double* const ops[8]) {
    if (!fused) {
        call(0, k, g, ops);
        ad_grad_acc_1(h, b, g);
        return;
    }
    switch (k) {
        case 1:
            ad_grad_axpy_acc_1(g, A[0], ops[0], h, b);
            break;
        case 2:
            ad_grad_axpy_acc_2(g, A[0], ops[0], A[1], ops[1], h, b);
            break;
        case 3:
            ad_grad_axpy_acc_3(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], h, b);
            break;
        case 4:
            ad_grad_axpy_acc_4(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], h, b);
            break;
        case 5:
            ad_grad_axpy_acc_5(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], h, b);
            break;
        case 6:
            ad_grad_axpy_acc_6(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5], h, b);
            break;
        case 7:
            ad_grad_axpy_acc_7(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5], A[6], ops[6], h, b);
            break;
        case 8:
            ad_grad_axpy_acc_8(g, A[0], ops[0], A[1], ops[1], A[2], ops[2], A[3], ops[3], A[4], ops[4], A[5],
                               ops[5], A[6], ops[6], A[7], ops[7], h, b);
            break;
    }
}

/* The one-pass pair gives the two calls' result bit for bit, for each
   operand count, with g and h each distinct or the same array as an
   operand (-1: their own), and h the same array as g (k: alias g). */
static void check_axpy_acc(void) {
    int k, ga, ha, j, fused;
    char what[64];
    for (k = 1; k <= 8; k++) {
        for (ga = -1; ga < k; ga++) {
            for (ha = -1; ha <= k; ha++) {
                double store[2][10][ad_GRAD_MAX];
                for (fused = 0; fused <= 1; fused++) {
                    double *ops[8], *g, *h;
                    memcpy(store[fused], G, sizeof G);
                    memcpy(store[fused][8], G0, sizeof G0);
                    memcpy(store[fused][9], G[7], sizeof G[7]);
                    for (j = 0; j < 8; j++) ops[j] = store[fused][j];
                    g = ga < 0 ? store[fused][8] : ops[ga];
                    h = ha < 0 ? store[fused][9] : ha == k ? g : ops[ha];
                    call_pair(fused, k, g, h, -1.5, ops);
                }
                if (memcmp(store[0], store[1], sizeof store[0]) != 0) {
                    sprintf(what, "axpy_acc_%d g alias %d h alias %d", k, ga, ha);
                    printf("FAIL %s: differs from axpy then acc\n", what);
                    failures++;
                }
            }
        }
    }
}

/* The same array passed for two operands and as the target:
   g = 2 g + (-3) g  gives  -g. */
static void check_repeated_operand(void) {
    double g[ad_GRAD_MAX], want[ad_GRAD_MAX];
    int i;
    for (i = 0; i < ad_GRAD_MAX; i++) {
        g[i] = G[5][i];
        want[i] = -G[5][i];
    }
    ad_grad_axpy_2(g, A[0], g, A[1], g);
    expect_vec("axpy_2 all aliased", g, want);
}

static void check_copy_and_zero(void) {
    double g[ad_GRAD_MAX], h[ad_GRAD_MAX], zero[ad_GRAD_MAX];
    int i;
    for (i = 0; i < ad_GRAD_MAX; i++) {
        g[i] = G[1][i];
        h[i] = G[2][i];
        zero[i] = 0.0;
    }
    ad_grad_copy(g, h);
    expect_vec("copy", g, h);
    ad_grad_copy(g, g);
    expect_vec("copy onto itself", g, h);
    ad_grad_zero(g);
    expect_vec("zero", g, zero);
    /* The -p/-j hooks and the init and final functions must be usable as
       statements. */
    AD_VAR_INIT(g);
    AD_ARRAY_INIT(g);
    AD_VAR_FINAL(g);
    AD_ARRAY_FINAL(g);
    AD_PARAM_INIT(g);
    AD_FUNC_ENTER("f");
    AD_INTRINSIC_SETUP_CODE("f");
    ad_fwdgrad_init();
    ad_fwdgrad_init_mpi(NULL, NULL);
    ad_fwdgrad_final();
}

/* An int coefficient goes through the prototype as a double. */
static void check_int_coefficient(void) {
    double g[ad_GRAD_MAX], want[ad_GRAD_MAX];
    int three = 3, i;
    for (i = 0; i < ad_GRAD_MAX; i++) want[i] = 3.0 * G[0][i];
    ad_grad_axpy_1(g, three, G[0]);
    expect_vec("int coefficient", g, want);
}

int main(void) {
    fill_operands();
    check_axpy_and_acc();
    check_axpy_acc();
    check_repeated_operand();
    check_copy_and_zero();
    check_int_coefficient();
    if (failures) printf("%d check(s) failed\n", failures);
    return failures != 0;
}
