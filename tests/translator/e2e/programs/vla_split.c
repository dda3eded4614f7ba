/* Variable-length arrays whose sizes read variables initialized in the same
   run of declarations as active ones: each array is declared once its size
   is set, as in the source. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.9

static int m = 3;

double F(double *x)
{
    double a = x[0];
    int n = m + 1;
    double v[n];
    double b = a * x[1];
    int k = n + (b > 1e9);
    double w[k][2];
    double (*p)[2] = w;
    double s = 0.0;
    int i;
    for (i = 0; i < n; i++)
        v[i] = a * i + b;
    for (i = 0; i < k; i++) {
        p[i][0] = v[i] * x[1];
        p[i][1] = b;
    }
    for (i = 0; i < k; i++)
        s += w[i][0] + w[i][1] * a;
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], y = x[1];
    /* s = 6 a y + 4 a y^2 + 4 a^2 y */
    g[0] = 6.0 * y + 4.0 * y * y + 8.0 * a * y;
    g[1] = 6.0 * a + 8.0 * a * y + 4.0 * a * a;
}
#endif
