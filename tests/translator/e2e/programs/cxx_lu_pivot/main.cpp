// A u = b solved by LU factors with row exchanges (the pivot order differs
// between the points), the squares of u kept in a work array read back
// through a pointer to const, and the determinant from the factors. The
// analytic gradient: du = A^-1 (db - dA u), d det = det tr(A^-1 dA).
// E2E-N: 3
// E2E-POINTS: 1.0 2.0 0.5; 4.0 -1.0 2.5; -2.0 0.7 1.2; 0.2 -3.0 -4.0
// E2E-INCLUDE: inc
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
#include "lu.h"

double F(double *x)
{
    double a[9];
    fill(a, x);
    LU lu(a, kN);
    Work w(kN);
    double b[3] = {1.0, x[0], 2.0};
    double u[3];
    lu.solve(b, u);
    double *r = w.row(1);
    for (int i = 0; i < kN; i++)
        r[i] = u[i] * u[i];
    const double *d = w.data();
    return u[0] + 2.0 * u[1] + u[2] + d[3] + d[4] + d[5] + lu.det();
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a[9];
    fill(a, x);
    LU lu(a, kN);
    double b[3] = {1.0, x[0], 2.0}, u[3], inv[9];
    lu.solve(b, u);
    double det = lu.det();
    for (int j = 0; j < 3; j++) {
        double e[3] = {0.0, 0.0, 0.0}, c[3];
        e[j] = 1.0;
        lu.solve(e, c);
        for (int i = 0; i < 3; i++)
            inv[i * 3 + j] = c[i];
    }
    for (int k = 0; k < 3; k++) {
        double da[9] = {0.0}, db[3] = {0.0, 0.0, 0.0}, rhs[3], du[3], tr = 0.0;
        if (k == 0) {
            da[0] = 0.5;
            da[4] = x[1];
            db[1] = 1.0;
        } else if (k == 1) {
            da[2] = 1.0;
            da[4] = x[0];
        } else {
            da[6] = 1.0;
            da[8] = 1.0;
        }
        for (int i = 0; i < 3; i++) {
            rhs[i] = db[i];
            for (int j = 0; j < 3; j++)
                rhs[i] -= da[i * 3 + j] * u[j];
        }
        lu.solve(rhs, du);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                tr += inv[i * 3 + j] * da[j * 3 + i];
        g[k] = du[0] + 2.0 * du[1] + du[2] + 2.0 * (u[0] * du[0] + u[1] * du[1] + u[2] * du[2]) + det * tr;
    }
}
#endif
