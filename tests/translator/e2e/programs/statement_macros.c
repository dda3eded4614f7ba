/* Statement macros defined and undefined inside functions, the last use
   before each #undef without a ';' of its own (a call, and an object-like
   macro that expands to one): every #undef stays in the output where it
   stood, so that the next function's STEP is no redefinition. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
static void forward(double *v)
{
#define STEP(i) v[i] += 0.5 * v[i];
    STEP(0) STEP(1)
#undef STEP
}

static void backward(double *v)
{
#define STEP(i) v[i] -= 0.25 * v[(i) + 1];
#define AGAIN STEP(0)
    STEP(0);
    AGAIN
#undef AGAIN
#undef STEP
}

double F(double *x)
{
    double v[2] = {x[0], x[1]};
    forward(v);
    backward(v);
    return v[0] * v[1];
}

#ifdef E2E_ANALYTIC
/* v0 = 1.5 x0 - 0.75 x1, v1 = 1.5 x1 */
void dF(double *x, double *g)
{
    g[0] = 2.25 * x[1];
    g[1] = 2.25 * x[0] - 2.25 * x[1];
}
#endif
