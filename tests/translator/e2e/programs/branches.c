/* if, switch, conditional expressions and short-circuit operators. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.9; 1.5 0.5

double F(double *x)
{
    // At (2.0, -0.9) y goes 4, then -3.6 in case 2, -4.5 after adding b and -6.5 after subtracting
    // a.
    double a = x[0], b = x[1], y;
    int k;
    if (a > b)
        y = a * a;
    else if (a < 0.0)
        y = -a * b;
    else
        y = b * 3.0;
    k = a > 1.0 ? 2 : 1;
    switch (k) {
    case 1:
        y = y + a;
        break;
    case 2:
        y = y * b;
        break;
    default:
        y = 0.0;
    }
    y = y + (a > 0.0 && b > 0.0 ? a * b : b);
    if (a < 0.0 || b < 0.0)
        y = y - a;
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], ga, gb, y;
    if (a > b) { y = a * a; ga = 2 * a; gb = 0; }
    else if (a < 0.0) { y = -a * b; ga = -b; gb = -a; }
    else { y = b * 3.0; ga = 0; gb = 3; }
    // The product rule needs y as the first branch left it: at (2.0, -0.9), y = 4 takes gb from 0
    // to 4.
    if (a > 1.0) { ga = ga * b; gb = gb * b + y; }
    else { ga = ga + 1; }
    if (a > 0.0 && b > 0.0) { ga += b; gb += a; } else gb += 1;
    if (a < 0.0 || b < 0.0) ga -= 1;
    g[0] = ga;
    g[1] = gb;
}
#endif
