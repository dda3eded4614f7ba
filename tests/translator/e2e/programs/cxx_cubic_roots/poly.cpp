// Polynomials: coefficients, evaluation and the derivative.
#include "roots.h"

Polynomial::Polynomial(int degree) : degree_(degree)
{
    // Clears every slot, whatever the degree, so depressedCubic can leave its z^2 coefficient
    // unset.
    for (int k = 0; k <= kMaxDegree; k++) {
        re_[k] = 0.0;
        im_[k] = 0.0;
    }
}

void Polynomial::setCoef(int k, const Cplx &c)
{
    re_[k] = c.re();
    im_[k] = c.im();
}

Cplx Polynomial::eval(const Cplx &z) const
{
    Cplx acc = coef(degree_);
    for (int k = degree_ - 1; k >= 0; k--)
        acc = acc.times(z).plus(coef(k));
    return acc;
}

Polynomial Polynomial::derivative() const
{
    // A constant keeps degree 0: the loop below never runs and the cleared coefficient is the zero
    // derivative.
    int d = degree_ > 0 ? degree_ - 1 : 0;
    Polynomial q(d);
    // Each term drops one power: z^3 + a z + b gives coefficients a, 0, 3.
    for (int k = 1; k <= degree_; k++)
        q.setCoef(k - 1, coef(k).scaled(k));
    return q;
}

Polynomial depressedCubic(double a, double b)
{
    Polynomial p(3);
    p.setCoef(3, Cplx(1.0, 0.0));
    p.setCoef(1, Cplx(a, 0.0));
    p.setCoef(0, Cplx(b, 0.0));
    return p;
}
