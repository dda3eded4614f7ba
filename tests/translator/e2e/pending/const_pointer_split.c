/* A const pointer to active data declared after an active local whose
   initializer is split off (an ODE stepper's workspace pointers). */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
typedef struct {
    double *k;
} state_t;

double F(double *x)
{
    state_t st;
    double h = x[0] * 0.5;
    double *const k = st.k = x;
    return h * k[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 0.5 * x[1];
    g[1] = 0.5 * x[0];
}
#endif
