// Quadrature of polynomials: real polynomials, intervals, and two rules,
// composite Simpson and three-point Gauss-Legendre.
#ifndef QUAD_H
#define QUAD_H

const int kMaxDegree = 6;

class Polynomial {
public:
    Polynomial(int degree);
    int degree() const { return degree_; }
    double coef(int k) const { return c_[k]; }
    void setCoef(int k, double v) { c_[k] = v; }
    double eval(double t) const;
    Polynomial derivative() const;
    Polynomial times(const Polynomial &o) const;

private:
    int degree_;
    double c_[kMaxDegree + 1];
};

class Interval {
public:
    Interval(double a, double b) : a_(a), b_(b) {}
    double lower() const { return a_; }
    double upper() const { return b_; }
    double length() const { return b_ - a_; }
    double midpoint() const { return 0.5 * (a_ + b_); }
    // The point of the interval that s in [-1, 1] stands for.
    double fromReference(double s) const { return midpoint() + 0.5 * length() * s; }

private:
    double a_, b_;
};

// A quadrature's value and the number of evaluations it took.
class Quadrature {
public:
    Quadrature(double value, int evaluations) : value_(value), evaluations_(evaluations) {}
    double value() const { return value_; }
    int evaluations() const { return evaluations_; }

private:
    double value_;
    int evaluations_;
};

// Exact for degree 3 and below.
class Simpson {
public:
    Simpson(int panels) : panels_(panels) {}
    Quadrature integrate(const Polynomial &p, const Interval &iv) const;

private:
    int panels_;
};

// Exact for degree 5 and below.
class GaussLegendre3 {
public:
    Quadrature integrate(const Polynomial &p, const Interval &iv) const;
};

#endif
