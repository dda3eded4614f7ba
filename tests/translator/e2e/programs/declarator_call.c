/* A later declarator's initializer calls a translated function with
   earlier declarators of the same declaration (a special-function
   library's index arithmetic): what the call needs runs after them. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
static int imax(const int a, const int b) { return a > b ? a : b; }
static int imin(const int a, const int b) { return a < b ? a : b; }
static double *pick(double *p, int i) { return p + i; }

typedef struct {
    double *k;
    int n;
} state_t;

double F(double *x)
{
    int ja = 3, jb = 5, kmin = imax(ja - 1, jb - 4);     /* call */
    int a = 2, b = imax(imin(a, 4), a + 1);              /* nested call */
    int n = 2, m = n > 1 ? imax(n, 3) : n;               /* ?: */
    double *px = x, *py = pick(px, 1);                   /* pointer */
    state_t st = {x, 2};
    int sn = st.n, sm = imax(st.n, sn + 1);              /* member */
    double s = x[0], t = s * imin(sn, sm);               /* active */
    return kmin * x[0] * x[1] + b + m * *py * t + sm * st.k[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 8.0 * x[1] + 3.0;
    g[1] = 8.0 * x[0];
}
#endif
