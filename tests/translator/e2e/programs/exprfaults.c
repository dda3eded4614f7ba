/* Expression shapes whose derivatives canonicalization must keep: an
   initializer list of non-constant values, a conditional with an int
   branch, a subscript with a side effect in an active assignment, and a
   short-circuit operator whose right operand has one. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

double F(double *x)
{
    double c[3] = {x[0], 2.0 * x[1], x[0] * x[1]};
    double a[4] = {0.0, 0.0, 0.0, 0.0};
    double y;
    int i = 0, k = x[0] > 0.0;
    y = k ? 0 : x[1];
    a[i++] = x[0] * x[1];
    a[i++] += y * c[1];
    if (k || i++ > 0)
        y = y + c[2];
    return c[0] + y + a[0] + a[1] + i;
}

#ifdef E2E_ANALYTIC
/* k: x0 > 0. y = (k ? 0 : x1) + c2 (the || is true either way);
   F = x0 + y + x0 x1 + y1 2 x1, with y1 = k ? 0 : x1, c2 = x0 x1. */
void dF(double *x, double *g)
{
    int k = x[0] > 0.0;
    double y1 = k ? 0.0 : x[1];
    double dy1 = k ? 0.0 : 1.0;
    g[0] = 1.0 + x[1] + x[1];
    g[1] = dy1 + x[0] + x[0] + dy1 * 2.0 * x[1] + y1 * 2.0;
}
#endif
