/* Arrays of doubles, an initializer list of doubles, subscripts computed
   with ints. */
// E2E-N: 3
// E2E-POINTS: 0.3 1.7 -0.2; -1.1 0.4 2.5

double F(double *x)
{
    double w[3] = { 1.5, -2.0, 0.25 };
    double v[3];
    double s = 0.0;
    int i;
    for (i = 0; i < 3; i++)
        v[i] = x[i] * w[i];
    for (i = 0; i < 3; i++)
        s = s + v[i] * v[(i + 1) % 3];
    return s;
}

#ifdef E2E_ANALYTIC
/* s = sum v_i v_{i+1}, v_i = w_i x_i */
void dF(double *x, double *g)
{
    double w[3] = { 1.5, -2.0, 0.25 };
    int i;
    for (i = 0; i < 3; i++)
        g[i] = w[i] * (w[(i + 1) % 3] * x[(i + 1) % 3] + w[(i + 2) % 3] * x[(i + 2) % 3]);
}
#endif
