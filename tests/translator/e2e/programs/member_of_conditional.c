/* A member of a conditional whose operands are structs, (k ? p : q).v: the
   member of the object the condition selects, with its derivative, also
   through nested conditionals, members of members, array elements and
   pointers. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
struct In {
    double a;
};
struct P {
    double v;
    double w[2];
    struct In in;
};

double F(double *x)
{
    struct P p, q, r[2];
    struct P *pp = &r[1];
    p.v = x[0];
    p.w[0] = 2 * x[1];
    p.w[1] = x[0] * x[1];
    p.in.a = x[1];
    q.v = x[1] * x[0];
    q.w[0] = 1.0;
    q.w[1] = x[0];
    q.in.a = 3 * x[0];
    r[0].v = x[0] + x[1];
    r[0].w[0] = x[0] * x[0];
    r[1].w[0] = x[1] * x[1];
    r[1].in.a = x[0] - x[1];
    int c = x[0] > 0, d = x[1] > 1;
    double s = (c ? p : q).v * 3;
    s += (c ? q : p).w[1] * (d ? p : q).in.a;
    s += (c ? p : d ? q : r[0]).v;
    s += (d ? *pp : r[0]).w[0] * (c ? pp->in : q.in).a;
    return s;
}

#ifdef E2E_ANALYTIC
/* a value with its gradient */
struct G {
    double v, d0, d1;
};
static struct G g(double v, double d0, double d1)
{
    struct G r = {v, d0, d1};
    return r;
}

void dF(double *x, double *out)
{
    int c = x[0] > 0, d = x[1] > 1;
    struct G pv = g(x[0], 1, 0), pw1 = g(x[0] * x[1], x[1], x[0]), pa = g(x[1], 0, 1);
    struct G qv = g(x[0] * x[1], x[1], x[0]), qw1 = g(x[0], 1, 0), qa = g(3 * x[0], 3, 0);
    struct G r0v = g(x[0] + x[1], 1, 1), r0w0 = g(x[0] * x[0], 2 * x[0], 0);
    struct G r1w0 = g(x[1] * x[1], 0, 2 * x[1]), r1a = g(x[0] - x[1], 1, -1);
    struct G a = c ? pv : qv, b = c ? qw1 : pw1, e = d ? pa : qa;
    struct G f = c ? pv : d ? qv : r0v, h = d ? r1w0 : r0w0, k = c ? r1a : qa;
    out[0] = 3 * a.d0 + b.d0 * e.v + b.v * e.d0 + f.d0 + h.d0 * k.v + h.v * k.d0;
    out[1] = 3 * a.d1 + b.d1 * e.v + b.v * e.d1 + f.d1 + h.d1 * k.v + h.v * k.d1;
}
#endif
