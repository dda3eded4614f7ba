// Names that begin with "operator" but go on as names (operator_norm,
// operators) are plain functions, not operator overloading.
// E2E-N: 1
// E2E-POINTS: 0.3; -1.1
// E2E-REFUSED: -m assoc !-j: cxx_operator_names.cpp, line 8: the active parameter a of M is passed by value
class M {
public:
    M(double a) : a_(a) {}
    double operator_norm() const { return a_ * a_; }
    double operators() const { return 3 * a_; }

private:
    double a_;
};

static double operator_scale(double v) { return 5 * v; }

double F(double *x)
{
    M m(x[0]);
    return m.operator_norm() + m.operators() + operator_scale(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g) { g[0] = 2 * x[0] + 8; }
#endif
