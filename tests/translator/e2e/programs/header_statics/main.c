/* static const objects of a user header, written into the output with the
   header's other declarations: those the unit does not use (FrameShift,
   FrameSpare, FrameRange) must draw no warning there, as they draw none in
   the original, whose compiler sees them in a header; those it uses keep
   their values in every mode. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INCLUDE: inc
#include "frame.h"

static double apply(const Frame *f, const double *x)
{
    return f->a * x[0] + f->b * x[1] + f->tx;
}

double F(double *x)
{
    return FrameCount * FrameScale * x[1] * x[1] + apply(&FrameIdentity, x) * x[0];
}

#ifdef E2E_ANALYTIC
/* F = 1.5 x1^2 + x0^2 */
void dF(double *x, double *g)
{
    g[0] = 2.0 * x[0];
    g[1] = 3.0 * x[1];
}
#endif
