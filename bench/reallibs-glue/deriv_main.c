/* Drives a translated glue unit (gsl_*.c, cminpack_*.c beside this file):
   seeds one direction per input at the problem's point, and compares
   tavo's derivatives of the outputs with the values of the library's
   hand-coded derivatives, which the translation computes as the original
   does. Where they differ, a central difference of the translated
   function's values decides which of the two is off. Prints a line per
   problem and "compared N agree M central K", K the problems whose
   hand-coded derivative differs from tavo's and from the central
   difference, which agrees with tavo's. Compiled
   against the translation's ad_deriv.h with -Dad_GRAD_MAX=32. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include "ad_deriv.h"

#define MAXM 512

int glue_count(void);
const char *glue_name(int k);
void glue_dims(int k, int *n, int *m);
void glue_x0(int k, DERIV_TYPE *x);
void glue_eval(int k, const DERIV_TYPE *x, DERIV_TYPE *f, DERIV_TYPE *jac, DERIV_TYPE *jac2);

static DERIV_TYPE x[ad_GRAD_MAX], f[MAXM], jac[MAXM * ad_GRAD_MAX], jac2[MAXM * ad_GRAD_MAX];

int main(void)
{
    int count = glue_count(), compared = 0, agree = 0, central = 0, k;
    AD_Init();
    for (k = 0; k < count; k++) {
        int n, m, i, j, wi = 0, wj = 0;
        double worst = 0.0;
        glue_dims(k, &n, &m);
        if (n > ad_GRAD_MAX || m > MAXM) {
            printf("%-28s skipped: %d inputs, %d outputs\n", glue_name(k), n, m);
            continue;
        }
        memset(x, 0, sizeof x);
        memset(f, 0, sizeof f);
        memset(jac, 0, sizeof jac);
        memset(jac2, 0, sizeof jac2);
        glue_x0(k, x);
        for (i = 0; i < n; i++)
            for (j = 0; j < ad_GRAD_MAX; j++) DERIV_grad(x[i])[j] = i == j;
        glue_eval(k, x, f, jac, jac2);
        for (i = 0; i < m; i++)
            for (j = 0; j < n; j++) {
                double t = DERIV_grad(f[i])[j], h = DERIV_val(jac[i * n + j]), h2 = DERIV_val(jac2[i * n + j]);
                double s = fabs(h) > 1.0 ? fabs(h) : 1.0;
                double e = fabs(t - h) / s > fabs(t - h2) / s ? fabs(t - h) / s : fabs(t - h2) / s;
                if (!(e <= worst)) {
                    worst = e;
                    wi = i;
                    wj = j;
                }
            }
        compared++;
        if (worst <= 1e-9)
            agree++;
        printf("%-28s %3d outputs x %2d inputs: worst relative difference %.3g%s\n", glue_name(k), m, n, worst,
               worst <= 1e-9 ? "" : " DISAGREE");
        if (!(worst <= 1e-9)) {
            double t = DERIV_grad(f[wi])[wj], xv = DERIV_val(x[wj]), fp, fm, cd;
            double step = 1e-6 * (fabs(xv) > 1.0 ? fabs(xv) : 1.0);
            printf("    at d f[%d] / d x[%d]: tavo %.17g, hand-coded %.17g, %.17g\n", wi, wj, t,
                   DERIV_val(jac[wi * n + wj]), DERIV_val(jac2[wi * n + wj]));
            DERIV_val(x[wj]) = xv + step;
            glue_eval(k, x, f, jac, jac2);
            fp = DERIV_val(f[wi]);
            DERIV_val(x[wj]) = xv - step;
            glue_eval(k, x, f, jac, jac2);
            fm = DERIV_val(f[wi]);
            cd = (fp - fm) / (2.0 * step);
            if (fabs(cd - t) <= 1e-5 * (fabs(t) > 1.0 ? fabs(t) : 1.0)) {
                central++;
                printf("    central difference %.10g: tavo's derivative agrees, the hand-coded one is off\n", cd);
            } else {
                printf("    central difference %.10g\n", cd);
            }
        }
    }
    printf("compared %d agree %d central %d\n", compared, agree, central);
    AD_Final();
    return 0;
}
