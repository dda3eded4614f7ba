/* Driver of the differentiated Rosenbrock function: f(x, y) and its
   gradient at a few points, beside the gradient worked out by hand. */
#include <stdio.h>
#include "ad_deriv.h"
#include "seed.h"

/* tavo turns double f(double x, double y) into a procedure whose first
   argument receives the result. */
void f(DERIV_TYPE *result, DERIV_TYPE x, DERIV_TYPE y);

int main(void)
{
    static const double pts[][2] = { { -1.2, 1.0 }, { 0.5, 2.0 }, { 1.0, 1.0 } };
    int p;

    AD_Init();
    printf("Rosenbrock f(x, y) = (1 - x)^2 + 100 (y - x^2)^2\n");
    printf("%-12s %24s %24s\n", "", "tavo", "analytic");
    for (p = 0; p < 3; p++) {
        double x = pts[p][0], y = pts[p][1];
        DERIV_TYPE r;
        f(&r, seeded(x, 0), seeded(y, 1));
        printf("f(%g, %g) = %.15g\n", x, y, DERIV_val(r));
        printf("  %-10s %24.15g %24.15g\n", "df/dx", DERIV_grad(r)[0],
               -2.0 * (1.0 - x) - 400.0 * x * (y - x * x));
        printf("  %-10s %24.15g %24.15g\n", "df/dy", DERIV_grad(r)[1],
               200.0 * (y - x * x));
    }
    AD_Final();
    return 0;
}
