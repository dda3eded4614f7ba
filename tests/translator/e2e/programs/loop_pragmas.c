/* Loop hints before for, while and do loops, as #pragma lines, through
   _Pragma and through a macro that expands to one: each stays directly
   before its loop in the output, also where the translation puts the
   statements of the loop's condition before the loop. */
// E2E-N: 3
// E2E-POINTS: 0.3 1.7 -0.4; -1.1 0.4 2.0; 0.5 -0.5 0.25
#define UNROLL_2 _Pragma("GCC unroll 2")

double F(double *x)
{
    double s = 0.0, p = 1.0;
    int i, n = 3;
#pragma GCC unroll 4
    for (i = 0; i < n; i++)
        s += x[i] * x[i];
    if (n > 0)
#pragma GCC ivdep
#pragma GCC unroll 2
        for (int k = 0; k < n; k++)
            p *= 1.0 + x[k];
    _Pragma("GCC unroll 2")
    while (n-- > 1)
        s += p * x[n];
    i = 0;
    UNROLL_2
    do
        s += x[i] * x[(i + 1) % 3];
    while (++i < 3);
    return s + p;
}

#ifdef E2E_ANALYTIC
/* F = x0^2 + x1^2 + x2^2 + p (x1 + x2) + x0 x1 + x1 x2 + x2 x0 + p,
   p = (1 + x0)(1 + x1)(1 + x2) */
void dF(double *x, double *g)
{
    double p = (1.0 + x[0]) * (1.0 + x[1]) * (1.0 + x[2]);
    for (int k = 0; k < 3; k++) {
        double dp = p / (1.0 + x[k]);
        g[k] = 2.0 * x[k] + dp * (x[1] + x[2] + 1.0) + x[(k + 1) % 3] + x[(k + 2) % 3];
    }
    g[1] += p;
    g[2] += p;
}
#endif
