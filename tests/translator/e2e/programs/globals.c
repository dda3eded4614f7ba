/* File-level and static active variables. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: globals.c, line 9: the active parameter v of accumulate is passed by value

double g_scale = 2.0;
static double s_last;

static double accumulate(double v)
{
    static double total = 0.0;
    total = 0.0;
    total = total + v * g_scale;
    return total;
}

double F(double *x)
{
    s_last = x[0] * x[1];
    g_scale = x[1];
    return accumulate(s_last) + s_last;
}

#ifdef E2E_ANALYTIC
/* a b * b + a b */
void dF(double *x, double *g)
{
    g[0] = x[1] * x[1] + x[1];
    g[1] = 2 * x[0] * x[1] + x[0];
}
#endif
