// A constructor and destructor defined outside their class, a const double &
// parameter of a constructor given an int, a member call on an object a
// function returns, a member call whose result is discarded, a member
// function that changes its object, and an array of constructed objects.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: cxx_objects.cpp, line 13: the active parameter a of Q is passed by value
// E2E-REFUSED: -m assoc -j: cxx_objects.cpp, line 34: a return of a struct or union holding active values
#include <cmath>

class Q {
public:
    Q(double a, const double &b);
    ~Q();
    double ev(double x) const;
    void mul(double k) { a_ = a_ * k; }
    double get() const { return a_ + b_; }

private:
    double a_, b_;
};

Q::Q(double a, const double &b) : a_(a), b_(b) {}

Q::~Q() {}

double Q::ev(double x) const
{
    return a_ * x + std::sin(b_ * x);
}

static Q make(double v)
{
    return Q(v, 2);
}

double F(double *x)
{
    Q q(x[0], 3);
    q.mul(x[1]);
    double s = make(x[1]).ev(x[0]);
    q.ev(s);
    Q arr[2] = {Q(1, x[0]), Q(x[1], 2)};
    return std::sin(q.ev(x[1])) + s + q.get() + arr[1].ev(x[0]) + arr[0].ev(2);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double u = x[0] * x[1] * x[1] + std::sin(3 * x[1]);
    g[0] = std::cos(u) * x[1] * x[1] + x[1] + 2 * std::cos(2 * x[0]) + x[1] + x[1] + 4 * std::cos(2 * x[0]);
    g[1] = std::cos(u) * (2 * x[0] * x[1] + 3 * std::cos(3 * x[1])) + x[0] + x[0] + x[0];
}
#endif
