/* Inactive int arithmetic mixed into active code: %, &&, shifts, bit
   operators. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

/* No active statement: its module pass sends the bindings alone. */
static int twice(int v)
{
    return v << 1;
}

double F(double *x)
{
    int i, n = 0, m;
    double y = 0.0;
    for (i = 0; i < 8; i++) {
        m = (i % 3) + twice(i) - (i >> 1);
        if ((i & 1) && m > 2)
            n = n ^ i;
        y = y + x[0] * m + x[1] * (n | 1);
    }
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    int i, n = 0, m;
    double a = 0.0, b = 0.0;
    (void)x;
    for (i = 0; i < 8; i++) {
        m = (i % 3) + (i << 1) - (i >> 1);
        if ((i & 1) && m > 2)
            n = n ^ i;
        a += m;
        b += n | 1;
    }
    g[0] = a;
    g[1] = b;
}
#endif
