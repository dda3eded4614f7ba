/* Driver of the differentiated residual: the Jacobian dr/dp, column by
   column from the two seeded directions, beside the analytic one. */
#include <math.h>
#include <stdio.h>
#include "ad_deriv.h"

#define M 5

void residual(DERIV_TYPE *p, DERIV_TYPE *t, DERIV_TYPE *y, DERIV_TYPE *r, int m);

/* An inactive input: its value with a zero derivative. */
static void constant(DERIV_TYPE *v, double x)
{
    int k;
    DERIV_val(*v) = x;
    for (k = 0; k < ad_GRAD_MAX; k++)
        DERIV_grad(*v)[k] = 0.0;
}

int main(void)
{
    static const double tdata[M] = { 0.0, 0.5, 1.0, 1.5, 2.0 };
    static const double ydata[M] = { 2.1, 1.2, 0.75, 0.42, 0.28 };
    const double p0 = 2.0, p1 = -1.1;
    DERIV_TYPE p[2], t[M], y[M], r[M];
    int i;

    AD_Init();
    constant(&p[0], p0);
    constant(&p[1], p1);
    DERIV_grad(p[0])[0] = 1.0;  /* direction 0: d/dp0 */
    DERIV_grad(p[1])[1] = 1.0;  /* direction 1: d/dp1 */
    for (i = 0; i < M; i++) {
        constant(&t[i], tdata[i]);
        constant(&y[i], ydata[i]);
    }
    residual(p, t, y, r, M);

    printf("Least squares: r[i] = p0 exp(p1 t[i]) - y[i], p = (%g, %g)\n", p0, p1);
    printf("%-12s %24s %24s\n", "", "tavo", "analytic");
    for (i = 0; i < M; i++) {
        double e = exp(p1 * tdata[i]);
        char name[32];
        printf("r[%d] = %.15g\n", i, DERIV_val(r[i]));
        snprintf(name, sizeof name, "dr%d/dp0", i);
        printf("  %-10s %24.15g %24.15g\n", name, DERIV_grad(r[i])[0], e);
        snprintf(name, sizeof name, "dr%d/dp1", i);
        printf("  %-10s %24.15g %24.15g\n", name, DERIV_grad(r[i])[1], p0 * tdata[i] * e);
    }
    AD_Final();
    return 0;
}
