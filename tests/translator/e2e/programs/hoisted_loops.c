/* Loops whose tests call differentiated functions, with continue in the
   body and in a switch; initialized declarations inside loop bodies. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: hoisted_loops.c, line 7: the active parameter v of bound is passed by value

double bound(double v)
{
    return v * 0.0 + 3.5;
}

double F(double *x)
{
    double s = 0.0;
    int i, k;
    for (i = 0; bound(x[0]) > i; i++) {       /* i = 0 .. 3, 2 skipped: s = 4 x1 */
        double t = x[1] * i;                  /* split-off initialization, every iteration */
        if (i == 2)
            continue;
        s = s + t;
    }
    k = 0;
    while (bound(x[1]) > k) {                 /* k = 1 .. 4 */
        k++;
        switch (k) {
        case 1:
            continue;
        case 2:
            s = s + x[0] * x[1];              /* s += x0 x1 */
            break;
        default:
            s = s + 0.0;
        }
    }
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1];
    g[1] = 4.0 + x[0];
}
#endif
