/* Compound literals as struct values: returned, assigned (reading the
   object assigned), passed by value, in the condition of an if and of an
   else-if, in a for's declaration, beside a call in a list, and a member of
   a literal read. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.75; 0.3 0.2; -0.2 0.1
// E2E-REFUSED: -m assoc !-j: compound_literal_values.c, line 13: the active parameter a of mk is passed by value
// E2E-REFUSED: -m assoc -j: compound_literal_values.c, line 15: a return of a struct or union holding active values
struct P {
    double a, b;
};

static struct P mk(double a, double b)
{
    return (struct P){a * b, a + b};
}

static double norm2(struct P p)
{
    return p.a * p.a + p.b * p.b;
}

double F(double *x)
{
    struct P q = mk(x[0], x[1]);
    double s = norm2((struct P){x[0], 1});
    q = (struct P){q.b, q.a};
    if (norm2((struct P){x[1], x[0]}) > 1)
        s += q.a;
    else if (x[0] > 0)
        s -= q.b;
    else if (norm2((struct P){s, 0}) > 0)
        s += 1;
    for (struct P r = (struct P){0.5, x[0]}; r.a < 2; r.a += 1)
        s += r.b * r.a;
    struct P arr[2] = {(struct P){x[0], 0}, mk(x[1], 2)};
    double t = ((struct P){s, x[1]}).b * 2;
    return s + t + arr[0].a + arr[1].b + norm2(mk(x[1], x[0]));
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    if (x[0] * x[0] + x[1] * x[1] > 1) {
        g[0] = 2 * x[0] + 1;
        g[1] = 1;
    } else if (x[0] > 0) {
        g[0] = 2 * x[0] - x[1];
        g[1] = -x[0];
    } else {
        g[0] = 2 * x[0];
        g[1] = 0;
    }
    g[0] += 2 + 1 + 2 * x[0] * x[1] * x[1] + 2 * (x[0] + x[1]);
    g[1] += 2 + 1 + 2 * x[0] * x[0] * x[1] + 2 * (x[0] + x[1]);
}
#endif
