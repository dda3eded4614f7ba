/* Every loop form, with continue and break. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9

double F(double *x)
{
    double s = 0.0, p = 1.0;
    int i, k;
    for (i = 0; i < 6; i++) {
        if (i == 2)
            continue;
        if (i == 5)
            break;
        s = s + x[0] * i;   /* i = 0, 1, 3, 4: s = 8 x0 */
    }
    k = 0;
    while (k < 3) {
        p = p * x[1];       /* p = x1^3 */
        k++;
    }
    do {
        s = s + p;
        k--;
        if (k == 1)
            break;
    } while (k > 0);        /* s += 2 p */
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 8.0;
    g[1] = 6.0 * x[1] * x[1];
}
#endif
