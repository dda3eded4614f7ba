/* Driver of the differentiated pendulum: the 2 x 2 Jacobian of the
   right-hand side with respect to the state, beside the analytic one. */
#include <math.h>
#include <stdio.h>
#include "ad_deriv.h"
#include "seed.h"

void pendulum(DERIV_TYPE t, DERIV_TYPE *u, DERIV_TYPE *dudt, DERIV_TYPE *k);

int main(void)
{
    const double kv[4] = { 0.25, 9.81, 0.5, 2.0 };
    const double tv = 0.7, u0 = 0.9, u1 = -0.3;
    DERIV_TYPE u[2], dudt[2], k[4];
    double jac[2][2];
    int i, j;

    AD_Init();
    u[0] = seeded(u0, 0);       /* direction 0: d/du0 */
    u[1] = seeded(u1, 1);       /* direction 1: d/du1 */
    for (i = 0; i < 4; i++)
        k[i] = seeded(kv[i], -1);
    pendulum(seeded(tv, -1), u, dudt, k);

    jac[0][0] = 0.0;
    jac[0][1] = 1.0;
    jac[1][0] = -kv[1] * cos(u0);
    jac[1][1] = -kv[0];
    printf("Pendulum u' = f(t, u) at t = %g, u = (%g, %g)\n", tv, u0, u1);
    printf("%-12s %24s %24s\n", "", "tavo", "analytic");
    for (i = 0; i < 2; i++) {
        printf("f%d = %.15g\n", i, DERIV_val(dudt[i]));
        for (j = 0; j < 2; j++) {
            char name[32];
            snprintf(name, sizeof name, "df%d/du%d", i, j);
            printf("  %-10s %24.15g %24.15g\n", name, DERIV_grad(dudt[i])[j], jac[i][j]);
        }
    }
    AD_Final();
    return 0;
}
