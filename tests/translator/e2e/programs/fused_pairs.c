/* Consecutive assignments y = e; s = s + c * y, which a group (-b 1)
   answers with one pass over both gradients: a stencil's sum of squares; a
   target that is y under another name (*p and a[1]); y's statement reading
   s; and a subscript that reads the value y's statement writes, so that the
   same spelling names two objects before and after it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5

double F(double *x)
{
    double u[4], a[2], s = 0.0, t;
    double *p = &a[1];
    int i;
    u[0] = x[0];
    u[1] = x[1];
    u[2] = x[0] * x[1];
    u[3] = x[1] - x[0];
    for (i = 1; i < 3; i++) {
        double r = u[i - 1] - 2.0 * u[i] + u[i + 1];
        s = s + r * r;
    }
    a[1] = 3.0 * x[0] + x[1];
    *p = *p + a[1] * a[1];
    s = s + *p;
    t = 0.5 * s + x[0];
    s = s + 2.0 * t;
    a[0] = -x[1] * x[1];
    a[a[0] > 0.0] = x[0] * x[0] + 1.0;
    s = s + a[a[0] > 0.0] * a[a[0] > 0.0];
    return s;
}

#ifdef E2E_ANALYTIC
/* r1 = x0 - 2 x1 + x0 x1, r2 = x1 - 2 x0 x1 + x1 - x0, q = 3 x0 + x1,
   p = q + q^2 (a[1]), F = 2 (r1^2 + r2^2 + p) + 2 x0 + p^2: the last
   subscript reads a[1], since a[0] = x0^2 + 1 > 0 by then. */
void dF(double *x, double *g)
{
    double r1 = x[0] - 2.0 * x[1] + x[0] * x[1];
    double r2 = x[1] - 2.0 * x[0] * x[1] + x[1] - x[0];
    double q = 3.0 * x[0] + x[1];
    double p = q + q * q;
    double dr1[2] = {1.0 + x[1], -2.0 + x[0]};
    double dr2[2] = {-2.0 * x[1] - 1.0, 2.0 - 2.0 * x[0]};
    double dp[2] = {3.0 * (1.0 + 2.0 * q), 1.0 + 2.0 * q};
    int k;
    for (k = 0; k < 2; k++)
        g[k] = 2.0 * (2.0 * r1 * dr1[k] + 2.0 * r2 * dr2[k] + dp[k]) + (k == 0 ? 2.0 : 0.0) + 2.0 * p * dp[k];
}
#endif
