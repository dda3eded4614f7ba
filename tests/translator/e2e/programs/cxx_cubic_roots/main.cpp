// The complex root of z^3 + a z + b (a = x[0], b = x[1]) that Newton's
// iteration reaches from 0.4 + 1.1 i, and a smooth function of it. The
// gradient of the root follows from p(z; a, b) = 0: dz/da = -z / p'(z),
// dz/db = -1 / p'(z), with p'(z) = 3 z^2 + a.
// E2E-N: 2
// E2E-POINTS: 1.0 1.0; 0.8 0.5; 1.5 -0.7
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: inc/roots.h, line 10: the active parameter re of Cplx is passed by value
// E2E-REFUSED: -m assoc -j: inc/roots.h, line 18: a return of a struct or union holding active values
#include "roots.h"

static const int kSteps = 40;

static double score(const Cplx &z)
{
    return z.re() + 2.0 * z.im() + z.re() * z.im();
}

double F(double *x)
{
    Polynomial p = depressedCubic(x[0], x[1]);
    Estimate e = newton(p, Cplx(0.4, 1.1), kSteps);
    const Cplx &root = e.root();
    return score(root);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    Cplx z = newton(depressedCubic(x[0], x[1]), Cplx(0.4, 1.1), kSteps).root();
    Cplx dp = z.times(z).scaled(3.0).plus(Cplx(x[0], 0.0));
    Cplx dza = z.scaled(-1.0).over(dp);
    Cplx dzb = Cplx(-1.0, 0.0).over(dp);
    // d score = (1 + im) d re + (2 + re) d im.
    g[0] = (1 + z.im()) * dza.re() + (2 + z.re()) * dza.im();
    g[1] = (1 + z.im()) * dzb.re() + (2 + z.re()) * dzb.im();
}
#endif
