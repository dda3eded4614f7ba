// A class with a constructor, a const member function defined outside it
// and a member reached through this; objects passed by const reference.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.7 0.3
// E2E-AGAIN: [GENERAL] | type_prefix = ad_ | class_prefix = ad_
// E2E-AGAIN: [GENERAL] | class_prefix = P_
// E2E-REFUSED: -m assoc !-j: cxx_quad.cpp, line 11: the active parameter a of Quad is passed by value

class Quad {
public:
    Quad(double a, double b) : a_(a), b_(b) {}
    double eval(double) const;
    double both(double x) { return this->a_ * x + b_; }

private:
    double a_, b_;
};

double Quad::eval(double x) const
{
    return a_ * x * x + b_ * x;
}

static double use(const Quad &q, double x)
{
    return q.eval(x);
}

double F(double *x)
{
    double x0 = x[0], x1 = x[1];
    double s = x0 * x1;
    Quad q(1.5, s);
    Quad r(2, x1);
    return use(q, x0) + r.eval(x0) + r.both(x0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 7 * x[0] + 2 * x[0] * x[1] + x[1] + 2;
    g[1] = x[0] * x[0] + x[0] + 1;
}
#endif
