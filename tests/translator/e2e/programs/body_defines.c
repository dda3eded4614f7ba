/* A #define among a function's declarations, after initializers that tavo
   turns into statements: the statements stay ahead of the #define, where
   the names they write mean what they meant in the source (n, k the
   variables, not the macros' values); the code after the #define sees the
   macros, as the source does. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
static double scaled(double *x)
{
    const int n = 2;
    double s = x[0] * n;
#define n 3
    double t = s * n + x[1];
    return s + t * n;
#undef n
}

static double later(double *x)
{
    double a = x[0] * x[1];
    int k = 2;
    double b = a * k;
#define k 5
    double v = x[0] * k;
    {
        double w = v * x[1];
        int m = k + 1;
        double z = w * m;
#define m 7.5
        a = a + w * m + z;
#undef m
    }
    return a * v + k + b;
#undef k
}

double F(double *x)
{
    return scaled(x) + later(x);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* scaled: s = 2 x0, t = 3 s + x1 = 6 x0 + x1; s + 3 t = 20 x0 + 3 x1.
       later: b = 2 x0 x1, v = 5 x0, w = 5 x0 x1, z = 6 w (m = k + 1, k
       already 5), a = x0 x1 + 7.5 w + z = 68.5 x0 x1;
       a v + 5 + b = 342.5 x0^2 x1 + 5 + 2 x0 x1. */
    g[0] = 20.0 + 685.0 * x[0] * x[1] + 2.0 * x[1];
    g[1] = 3.0 + 342.5 * x[0] * x[0] + 2.0 * x[0];
}
#endif
