/* Straight-line code: sums, products, quotients, negation, constants, a
   variable assigned several times, and a statement of more terms than one
   gradient call takes (the module sums them in a temporary of its own). */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 9.0

double F(double *x)
{
    double a, b, y;
    a = x[0];
    b = x[1];
    y = a * b + 3.0 * a - b / 2.0;
    y = y * a - (-b) / (a + 4.0);
    y = y + 1.0;
    y = y + a * a + b * b + a * b + a + b;
    return y;
}

#ifdef E2E_ANALYTIC
/* y1 = ab + 3a - b/2; y = y1*a + b/(a+4) + 1 + a^2 + b^2 + ab + a + b */
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    double y1 = a * b + 3.0 * a - b / 2.0;
    g[0] = (b + 3.0) * a + y1 - b / ((a + 4.0) * (a + 4.0)) + 2.0 * a + b + 1.0;
    g[1] = (a - 0.5) * a + 1.0 / (a + 4.0) + 2.0 * b + a + 1.0;
}
#endif
