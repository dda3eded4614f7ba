/* Calls between active functions: nested, recursive, results used in
   expressions. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: calls.c, line 7: the active parameter v of sq is passed by value

static double sq(double v)
{
    return v * v;
}

static double mul(double u, double v)
{
    return u * v;
}

static double power(double v, int n)
{
    if (n == 0)
        return 1.0;
    return v * power(v, n - 1);
}

double F(double *x)
{
    double y;
    y = sq(mul(x[0], x[1])) + 2.0 * power(x[0], 3) - sq(x[1]) / 4.0;
    return y;
}

#ifdef E2E_ANALYTIC
/* (ab)^2 + 2 a^3 - b^2/4 */
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    g[0] = 2 * a * b * b + 6 * a * a;
    g[1] = 2 * a * a * b - b / 2;
}
#endif
