/* A struct that cannot be assigned (a const member, at any depth, or
   declared const) initialized by a call: the call's value initializes its
   temporary where it stands, never assigned to it later. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.75
// E2E-REFUSED: -m assoc !-j: const_struct_calls.c, line 23: the active parameter w of scale is passed by value
// E2E-REFUSED: -m assoc -j: const_struct_calls.c, line 27: a return of a struct or union holding active values
struct view {
    const double *d;
    const int n;
};
struct scaled {
    struct view v;
    double w;
};

static struct view view_of(const double *d, int n)
{
    struct view r = {d, n};
    return r;
}

static struct scaled scale(const double *d, int n, double w)
{
    struct scaled r = {{d, n}, 0};
    r.w = w * w;
    return r;
}

static double sum(const struct view *v)
{
    double s = 0;
    int i;
    for (i = 0; i < v->n; i++)
        s += v->d[i] * (i + 1);
    return s;
}

double F(double *x)
{
    const struct view g = view_of(x, 2);
    struct view h = view_of(x + 1, 1);
    double y = sum(&g) * x[0] + sum(&h);
    const struct scaled k = scale(x, 2, x[1]);
    int i;
    for (i = 0; i < 2; i++) {
        struct scaled m = scale(x + i, 2 - i, y);
        y = y + k.w * sum(&m.v) + m.w;
    }
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* y0 = (x0 + 2 x1) x0 + x1; then y1 = y0 + x1^2 (x0 + 2 x1) + y0^2,
       y2 = y1 + x1^2 x1 + y1^2. */
    double y0 = (x[0] + 2 * x[1]) * x[0] + x[1];
    double a0 = 2 * x[0] + 2 * x[1], a1 = 2 * x[0] + 1;
    double y1 = y0 + x[1] * x[1] * (x[0] + 2 * x[1]) + y0 * y0;
    double b0 = a0 + x[1] * x[1] + 2 * y0 * a0;
    double b1 = a1 + 2 * x[1] * (x[0] + 2 * x[1]) + 2 * x[1] * x[1] + 2 * y0 * a1;
    g[0] = b0 + 2 * y1 * b0;
    g[1] = b1 + 3 * x[1] * x[1] + 2 * y1 * b1;
}
#endif
