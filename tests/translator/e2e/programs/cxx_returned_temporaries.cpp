// -p in C++: a member function returning an object built from a temporary
// (return Frac(n_ * s + 1.0, d_);) keeps it until the object is made; a
// function returning an int compared from temporaries keeps its value
// before they are released. And a call of a translated function in the
// function part of a call: mk(x).f(y) and getr(&m, x)->f(y).
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-OPTS: -p
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-REFUSED: -m assoc !-j: cxx_returned_temporaries.cpp, line 15: the active parameter n of Frac is passed by value
// E2E-REFUSED: -m assoc -j: cxx_returned_temporaries.cpp, line 16: a return of a struct or union holding active values

class Frac {
public:
    Frac(double n, double d) : n_(n), d_(d) {}
    Frac scaled(double s) { return Frac(n_ * s + 1.0, d_); }
    double val() { return n_ / d_; }

private:
    double n_, d_;
};

class M {
public:
    M(double v) : v_(v) {}
    double f(double a) { return v_ * a; }
    double v_;
};

M mk(double a) { return M(a * 2.0); }
M *getr(M *m, double a)
{
    m->v_ = a;
    return m;
}

int big(double a) { return a * a + 1.0 > 2.0; }

double F(double *x)
{
    Frac f(x[0], 2.0);
    M m(1.0);
    return f.scaled(x[1]).val() + mk(x[0]).f(x[1]) + getr(&m, x[0])->f(x[1]) + big(x[0] + x[1]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    // (x0 x1 + 1) / 2 + 2 x0 x1 + x0 x1
    g[0] = x[1] / 2.0 + 2.0 * x[1] + x[1];
    g[1] = x[0] / 2.0 + 2.0 * x[0] + x[0];
}
#endif
