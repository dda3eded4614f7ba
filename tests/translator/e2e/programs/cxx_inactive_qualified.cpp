// A member function listed as inactive by its qualified name: S's apply
// gives a constant to the derivatives, T's apply does not.
// E2E-N: 1
// E2E-POINTS: 0.3; 1.7
// E2E-NO-CD
// E2E-INIT: [INACTIVE_FUNCTIONS]
// E2E-INIT: S::apply
// E2E-REFUSED: -m assoc !-j: cxx_inactive_qualified.cpp, line 19: the active parameter x of apply is passed by value

class S {
public:
    double k;
    double apply(double x) { return k * x; }
};

class T {
public:
    double k;
    double apply(double x) { return k * x; }
};

double F(double *x)
{
    double x0 = x[0];
    S s;
    T t;
    s.k = 2;
    t.k = 3;
    return x0 * s.apply(x0) + t.apply(x0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 2 * x[0] + 3;
}
#endif
