// A member function listed as inactive: its result is a constant to the
// derivatives.
// E2E-N: 1
// E2E-POINTS: 0.3; 1.7
// E2E-NO-CD
// E2E-INIT: [INACTIVE_FUNCTIONS]
// E2E-INIT: apply

class S {
public:
    double k;
    double apply(double x) { return k * x; }
};

double F(double *x)
{
    double x0 = x[0];
    S s;
    s.k = 2;
    return x0 * s.apply(x0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2 * x[0];
}
#endif
