/* Under -p a static local's derivative lives at file level: the static moves
   in front of its function, and an enum of the function that its
   initializer and its size name moves with it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-OPTS: -p
// E2E-REFUSED: -m assoc !-j: static_local_enum.c, line 20: the active parameter v of G is passed by value
double F(double *x)
{
    enum { NPT = 3, HALF = 2 };
    static double c = NPT * 0.5;
    static double w[NPT];
    double s = 0.0;
    int i;
    for (i = 0; i < NPT; i++) w[i] = c * x[0] + i;
    for (i = 0; i < NPT; i++) s += w[i] * x[1] / HALF;
    return s;
}

static double G(double v)
{
    enum { NPT = 2 };
    static double d = NPT;
    return d * v;
}

double H(double *x) { return G(x[0]); }

#ifdef E2E_ANALYTIC
/* s = sum_i (1.5 x0 + i) x1 / 2 = (4.5 x0 + 3) x1 / 2 */
void dF(double *x, double *g)
{
    g[0] = 4.5 * x[1] / 2.0;
    g[1] = (4.5 * x[0] + 3.0) / 2.0;
}
#endif
