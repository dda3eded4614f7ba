/* An ODE system's right-hand side through a function-pointer member whose
   parameter is an array of const, defined with a pointer to const. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
typedef struct {
    int (*function)(double t, const double y[], double dydt[]);
    int dim;
} sys;
static int rhs(double t, const double *y, double *f)
{
    f[0] = t * y[0];
    return 0;
}
static sys s = {rhs, 1};

double F(double *x)
{
    double f[1];
    s.function(x[1], x, f);
    return f[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1];
    g[1] = x[0];
}
#endif
