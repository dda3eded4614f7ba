// Real polynomials.
#include "quad.h"

Polynomial::Polynomial(int degree) : degree_(degree)
{
    // Clearing every coefficient lets times() accumulate into a new polynomial.
    for (int k = 0; k <= kMaxDegree; k++)
        c_[k] = 0.0;
}

double Polynomial::eval(double t) const
{
    double acc = c_[degree_];
    for (int k = degree_ - 1; k >= 0; k--)
        acc = acc * t + c_[k];
    return acc;
}

Polynomial Polynomial::derivative() const
{
    // A constant keeps degree 0, and the loop below leaves its coefficient zero.
    Polynomial d(degree_ > 0 ? degree_ - 1 : 0);
    for (int k = 1; k <= degree_; k++)
        d.setCoef(k - 1, k * c_[k]);
    return d;
}

Polynomial Polynomial::times(const Polynomial &o) const
{
    // The degrees must sum to at most kMaxDegree: a cubic times its derivative gives 3 + 2 = 5.
    Polynomial r(degree_ + o.degree());
    for (int i = 0; i <= degree_; i++)
        for (int j = 0; j <= o.degree(); j++) {
            const double &cj = o.c_[j];
            r.c_[i + j] += c_[i] * cj;
        }
    return r;
}
