/* A struct defined without members (a compiler extension of C) keeps its
   braces, beside a forward declaration that has none. */
// E2E-N: 1
// E2E-POINTS: 0.3; -1.1
struct Empty {};
struct Later;
struct Later *later;
struct Holder {
    struct Empty e;
    double v;
};

double F(double *x)
{
    struct Empty e;
    struct Holder h;
    (void)e;
    h.v = x[0];
    return h.v * x[0] * 3;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g) { g[0] = 6 * x[0]; }
#endif
