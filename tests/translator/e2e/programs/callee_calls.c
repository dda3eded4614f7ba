// A call of a translated function in the function part of a call: the
// function it returns called at once, a function pointer member of the
// structure it returns, and one reached through the pointer it returns.
// The inner call takes its arguments as any translated call does. Every
// declaration keeps its qualifiers when its initializer is split from it:
// a pointer to const, a const pointer and a const int after an active
// variable's split initialization.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: callee_calls.c, line 12: the active parameter

typedef double (*fn)(double);

struct M {
    int k;
    fn f;
};

static double twice(double a) { return 2.0 * a; }
static double cube(double a) { return a * a * a; }
static fn getf(double a) { return a > 0 ? twice : cube; }

static struct M mk(double a)
{
    struct M m;
    m.k = a > 1.0;
    m.f = m.k ? cube : twice;
    return m;
}

static struct M *getr(struct M *m, double a)
{
    m->k = 0;
    m->f = a > 0.5 ? cube : twice;
    return m;
}

static double consts(const double *x, double *y)
{
    double s = 0.0;
    const double *p = &x[0];
    double *const q = &y[1];
    const double *const r = &x[1];
    const int n = 2;
    const double *ps[2] = {x, x + 1};
    s = *p * *q + n * *ps[1] + *r;
    return s;
}

double F(double *x)
{
    struct M m;
    double r = getf(x[0])(x[1]) + mk(x[0]).f(x[1]);
    r += getr(&m, x[1])->f(x[0]) + (*getf(x[1]))(x[0]);
    return r + consts(x, x);
}

#ifdef E2E_ANALYTIC
static double dcall(int twiceIt, double a) { return twiceIt ? 2.0 : 3.0 * a * a; }
void dF(double *x, double *g)
{
    g[0] = g[1] = 0;
    g[1] += dcall(x[0] > 0, x[1]);
    g[1] += dcall(!(x[0] > 1.0), x[1]);
    g[0] += dcall(!(x[1] > 0.5), x[0]);
    g[0] += dcall(x[1] > 0, x[0]);
    g[0] += x[1] + 0;
    g[1] += x[0] + 2 + 1;
}
#endif
