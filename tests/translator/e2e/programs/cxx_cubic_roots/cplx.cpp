// Complex arithmetic.
#include "roots.h"

Cplx Cplx::plus(const Cplx &o) const
{
    return Cplx(re_ + o.re(), im_ + o.im());
}

Cplx Cplx::minus(const Cplx &o) const
{
    return Cplx(re_ - o.re(), im_ - o.im());
}

Cplx Cplx::times(const Cplx &o) const
{
    double re = re_ * o.re() - im_ * o.im();
    double im = re_ * o.im() + im_ * o.re();
    return Cplx(re, im);
}

// Division through the conjugate of the divisor.
Cplx Cplx::over(const Cplx &o) const
{
    // o times its conjugate is the real number d, so only a real scaling remains: (1 + 2i) / (1 +
    // i) becomes (3 + i) / 2. The divisor must be nonzero.
    double d = o.norm2();
    Cplx n = times(o.conj());
    return n.scaled(1.0 / d);
}

Cplx Cplx::scaled(double s) const
{
    return Cplx(s * re_, s * im_);
}
