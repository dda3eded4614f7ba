/* An ODE system's right-hand sides through a function-pointer member whose
   parameter is an array of const, defined with a pointer to const and with
   an array of const: the const stays in all three. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: is passed by value
typedef struct {
    int (*function)(double t, const double y[], double dydt[]);
    int dim;
} sys;
static int rhs(double t, const double *y, double *f)
{
    f[0] = t * y[0];
    return 0;
}
static int rhs2(double t, const double y[], double f[])
{
    f[0] = t + y[1];
    return 0;
}
static sys s = {rhs, 1}, s2 = {rhs2, 1};

double F(double *x)
{
    double f[1];
    double g[1];
    s.function(x[1], x, f);
    s2.function(x[0], x, g);
    return f[0] + g[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1] + 1.0;
    g[1] = x[0] + 1.0;
}
#endif
