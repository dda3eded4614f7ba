// Objects returned by value from functions and const member functions, of
// a class whose only constructor takes values: a chain of member calls
// assigned to an object (acc = acc.times(z).plus(c)), an object declared
// from a call (Cplx s = make(...)), and a call's object passed on by value.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: cxx_returned_objects.cpp, line 11: the active parameter r of Cplx is passed by value
// E2E-REFUSED: -m assoc -j: cxx_returned_objects.cpp, line 12: a return of a struct or union holding active values
class Cplx {
public:
    Cplx(double r, double i) : re_(r), im_(i) {}
    Cplx times(const Cplx &o) const { return Cplx(re_ * o.re_ - im_ * o.im_, re_ * o.im_ + im_ * o.re_); }
    Cplx plus(const Cplx &o) const { return Cplx(re_ + o.re_, im_ + o.im_); }
    double re() const { return re_; }
    double im() const { return im_; }

private:
    double re_, im_;
};

static Cplx make(double a, double b) { return Cplx(a, b); }

static double absq(Cplx c) { return c.re() * c.re() + c.im() * c.im(); }

double F(double *x)
{
    Cplx z(x[0], x[1]);
    Cplx acc(1.0, 0.0);
    Cplx c = make(0.5, x[0]);
    acc = acc.times(z).plus(c);
    Cplx s = make(x[1], 2.0);
    return acc.re() + acc.im() + absq(make(x[0], x[1])) + s.re() + make(x[0], 1.0).times(z).re();
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    // acc = (x0 + 0.5, x1 + x0); make(x0, 1) z has real part x0^2 - x1.
    g[0] = 2 + 2 * x[0] + 2 * x[0];
    g[1] = 1 + 2 * x[1] + 1 - 1;
}
#endif
