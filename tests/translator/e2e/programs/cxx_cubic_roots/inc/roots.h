// Complex roots of polynomials with complex coefficients by Newton's
// method: complex numbers, polynomials and the iteration.
#ifndef ROOTS_H
#define ROOTS_H

// A complex number with the operations the iteration needs; every
// operation returns a new value.
class Cplx {
public:
    Cplx(double re, double im) : re_(re), im_(im) {}
    double re() const { return re_; }
    double im() const { return im_; }
    Cplx plus(const Cplx &o) const;
    Cplx minus(const Cplx &o) const;
    Cplx times(const Cplx &o) const;
    Cplx over(const Cplx &o) const;
    Cplx scaled(double s) const;
    Cplx conj() const { return Cplx(re_, -im_); }
    double norm2() const { return re_ * re_ + im_ * im_; }

private:
    double re_, im_;
};

// The highest degree a polynomial may have.
const int kMaxDegree = 4;

// c[0] + c[1] z + ... + c[degree] z^degree.
class Polynomial {
public:
    Polynomial(int degree);
    int degree() const { return degree_; }
    Cplx coef(int k) const { return Cplx(re_[k], im_[k]); }
    void setCoef(int k, const Cplx &c);
    // The value at z by Horner's rule.
    Cplx eval(const Cplx &z) const;
    // The polynomial's derivative.
    Polynomial derivative() const;

private:
    int degree_;
    double re_[kMaxDegree + 1], im_[kMaxDegree + 1];
};

// The result of an iteration: the last iterate and the size of the last
// correction.
class Estimate {
public:
    Estimate(const Cplx &z, double step) : re_(z.re()), im_(z.im()), step_(step) {}
    Cplx root() const { return Cplx(re_, im_); }
    double lastStep() const { return step_; }

private:
    double re_, im_, step_;
};

// Newton's iteration for a root of p from z0, a fixed number of steps.
Estimate newton(const Polynomial &p, const Cplx &z0, int steps);
// z^3 + a z + b.
Polynomial depressedCubic(double a, double b);

#endif
