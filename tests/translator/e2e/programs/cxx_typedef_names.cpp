// Type names of references, pointers, const values and arrays, also through
// typedefs of typedefs: each keeps what it names, so a write through a
// named reference reaches the caller's object, a named const reference
// bound to an expression holds its value, and a named reference to an array
// is the array.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
#include <cmath>

typedef double &dref;
typedef dref dref2;
typedef const double &cref;
typedef cref cref2;
typedef double *dptr;
typedef dptr dptr2;
typedef const double cdbl;
typedef cdbl cdbl2;
typedef double pair_t[2];
typedef pair_t pair2_t;
typedef double (&pair_ref)[2];
typedef pair_ref pair_ref2;

static void add_to(dref acc, cref v) { acc += v; }
static void add_sq(dref2 acc, cref2 v) { acc += v * v; }
static void scale(dptr2 p, cref s) { *p *= s; }
static void swap_pair(pair_ref2 p)
{
    double t = p[0];
    p[0] = p[1];
    p[1] = t;
}
static double dot(const pair2_t a, pair_ref b) { return a[0] * b[0] + a[1] * b[1]; }

class Acc {
public:
    double total;
    void add(cref v) { total += v; }
    void into(dref out) { out = total; }
};

double F(double *x)
{
    double s = 0;
    add_to(s, x[0]);
    add_sq(s, x[1]);
    dref alias = s;
    alias = alias * 2;
    dref2 again = s;
    again += sin(x[0]);
    cref2 bound = x[0] * x[1] + 1.0;
    cdbl2 k = cos(x[1]);
    dptr p = &s;
    scale(p, k);
    pair2_t w = {x[0], x[1]};
    swap_pair(w);
    pair_ref wr = w;
    wr[0] += bound;
    Acc a;
    a.total = 0;
    a.add(s);
    a.add(dot(w, wr));
    double out;
    a.into(out);
    return out;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double u = x[1] + x[0] * x[1] + 1;
    g[0] = (2 + cos(x[0])) * cos(x[1]) + 2 * u * x[1] + 2 * x[0];
    g[1] = 4 * x[1] * cos(x[1]) - (2 * x[0] + 2 * x[1] * x[1] + sin(x[0])) * sin(x[1]) + 2 * u * (1 + x[0]);
}
#endif
