/* Steps and compound assignments of floating parameters passed by value:
   the callee changes its own copy, and the caller's objects keep their
   values and derivatives (under -j too, where the parameter is passed by
   reference). */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 1.5
// E2E-NO-CD
// E2E-REFUSED: -m assoc !-j: value_param_steps.c, line 10: the active parameter a of steps is passed by value

static double steps(double a, double b, float c)
{
    a--;
    b += 2.0;
    --b;
    a *= b;
    c++;
    c -= a;
    b /= 3.0;
    ++a;
    c *= 0.5f;
    return a + b + c;
}

static double used(double a, float c)
{
    double t = a++;
    float s = --c;
    return t * a-- + a * (c--) + s;
}

double F(double *x)
{
    double u = x[0], v = x[1];
    float w = x[0] * 0.25;
    double r = steps(u, v, w);
    r += used(v, w) + used(x[0], x[1]);
    return r + u * v + w + x[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* steps: a1 = (x0 - 1) * (x1 + 1) + 1, b1 = (x1 + 1) / 3,
       c1 = ((w + 1) - (x0 - 1) * (x1 + 1)) * 0.5 with w = x0 / 4 (rounded to
       float at each step: the derivatives pass through the roundings). */
    double x0 = x[0], x1 = x[1];
    double da0 = x1 + 1, da1 = x0 - 1;
    double g0 = da0 + (0.25 - da0) * 0.5;
    double g1 = da1 + 1.0 / 3.0 - da1 * 0.5;
    /* used(v, w): v * (v + 1) + v * (w - 1) + (w - 1) */
    float w = x0 * 0.25, wm = w - 1;
    float c2 = (float)x1 - 1;
    g1 += (x1 + 1) + x1 + wm;
    g0 += x1 * 0.25 + 0.25;
    /* used(x0, x1): x0 * (x0 + 1) + x0 * (c - 1) + (c - 1), c = x1 as a float */
    g0 += (x0 + 1) + x0 + c2;
    g1 += x0 + 1;
    g0 += x1 + 0.25 + 1;
    g1 += x0;
    g[0] = g0;
    g[1] = g1;
}
#endif
