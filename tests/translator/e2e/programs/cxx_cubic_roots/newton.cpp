// Newton's iteration z <- z - p(z) / p'(z).
#include <cmath>
#include "roots.h"

Estimate newton(const Polynomial &p, const Cplx &z0, int steps)
{
    // Built once, before the loop, because p stays fixed while z moves.
    Polynomial dp = p.derivative();
    Cplx z = z0;
    double step = 0.0;
    for (int i = 0; i < steps; i++) {
        Cplx correction = p.eval(z).over(dp.eval(z));
        // With steps at 0 this stays 0 and z0 is returned.
        step = std::sqrt(correction.norm2());
        z = z.minus(correction);
    }
    return Estimate(z, step);
}
