/* Const-qualified declarators whose initializers wait for a split
   initialization or for statements of their own (an ODE stepper's
   workspace pointers): each keeps its initializer and its const. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
typedef struct {
    double *k;
} state_t;
struct view {
    double *const p;
    int n;
};

static int imax(const int a, const int b) { return a > b ? a : b; }
static double *pick(double *p, int i) { return p + i; }
static const double *cpick(const double *p, int i) { return p + i; }

double F(double *x)
{
    state_t st;
    double h = x[0] * 0.5;
    double *const k = st.k = x;                        /* after a split local */
    const int p = 3, q = imax(p, 4);                   /* call reads p */
    double g = x[1] * 2.0, *const kg = pick(x, 0);     /* same declaration */
    const double *const kc = pick(x, 1), c = kc[0] * h; /* active const */
    const int r = imax(q, 2);
    const double *const ke = cpick(x, 0), e = x[0] * 0.5; /* pointee const */
    struct view w = {pick(x, 1), q};                   /* const member */
    return h * k[1] + q * kg[0] * g + c + r + w.n * w.p[0] + e + ke[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 9.0 * x[1] + 1.5;
    g[1] = 9.0 * x[0] + 4.0;
}
#endif
