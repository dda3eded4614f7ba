// Five observations (the last is x[2]) filtered with process noise x[0]
// and measurement noise x[1] from the estimate (0.5, 1.0); F is the final
// mean plus the final variance. The analytic gradient carries the tangents
// of the mean and variance through the recursion by hand. Under -m assoc
// the estimates, returned and passed by value, are refused.
// E2E-N: 3
// E2E-POINTS: 0.1 0.5 1.2; 0.3 0.2 0.9; 0.05 1.5 2.0
// E2E-INCLUDE: inc
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-REFUSED: -m assoc !-j: inc/kalman.h, line 11: the active parameter m of Gauss is passed by value
// E2E-REFUSED: -m assoc -j: kalman.cpp, line 9: a return of a struct or union holding active values
#include "kalman.h"

static double run(const Kalman &kf, double m0, double p0)
{
    Gauss g(m0, p0);
    for (int k = 0; k < kf.count(); k++) {
        Gauss pr = kf.predict(g);
        g = kf.update(pr, k);
    }
    return g.mean() + g.var();
}

double F(double *x)
{
    double obs[5] = {1.0, 1.3, 0.8, 1.1, x[2]};
    Measure h = direct;
    double (*hp)(const double *) = h;
    Kalman kf(x[0], x[1], obs, 5, hp);
    const double *seen = kf.observations();
    return run(kf, 0.5, 1.0) + 0.25 * seen[4];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double obs[5] = {1.0, 1.3, 0.8, 1.1, x[2]};
    for (int j = 0; j < 3; j++) {
        double m = 0.5, p = 1.0, dm = 0.0, dp = 0.0;
        double dq = j == 0, dr = j == 1;
        for (int k = 0; k < 5; k++) {
            double pp = p + x[0], dpp = dp + dq;
            double z = obs[k], dz = (k == 4 && j == 2);
            double s = pp + x[1], ds = dpp + dr;
            double gain = pp / s, dgain = (dpp * s - pp * ds) / (s * s);
            double mn = m + gain * (z - m), dmn = dm + dgain * (z - m) + gain * (dz - dm);
            double pn = (1.0 - gain) * pp, dpn = -dgain * pp + (1.0 - gain) * dpp;
            m = mn;
            dm = dmn;
            p = pn;
            dp = dpn;
        }
        g[j] = dm + dp + (j == 2 ? 0.25 : 0.0);
    }
}
#endif
