// Two decays y' = -x[0] y, z' = -x[1] z from y(0) = x[2], z(0) = 1.5,
// integrated with twenty Runge-Kutta steps of 0.05. F combines the final
// state and the integral of y. For this system one step multiplies each
// component by R(w) = 1 - w + w^2/2 - w^3/6 + w^4/24, w = h times the
// rate: the analytic gradient differentiates the powers of R.
// E2E-N: 3
// E2E-POINTS: 0.8 1.5 1.0; 2.0 0.3 -0.7; 0.1 3.0 2.5
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: the active parameter y of State is passed by value
// E2E-REFUSED: -m assoc -j: inc/ode.h, line 13: a return of a struct or union holding active values
#include "ode.h"

static const int kSteps = 20;
static const double kH = 0.05;

static double objective(const Record &r)
{
    State last = r.last();
    return last.y() + last.z() * last.z() + last.y() * last.z() + r.area();
}

double F(double *x)
{
    Decay model(x[0], x[1]);
    RungeKutta4 rk(kH);
    Record r = rk.run(model, State(x[2], 1.5), kSteps);
    return objective(r);
}

#ifdef E2E_ANALYTIC
// R(w) and R'(w).
static double growth(double w)
{
    return 1 - w + w * w / 2 - w * w * w / 6 + w * w * w * w / 24;
}

static double growthSlope(double w)
{
    return -1 + w - w * w / 2 + w * w * w / 6;
}

static double power(double b, int n)
{
    double p = 1;
    for (int i = 0; i < n; i++)
        p *= b;
    return p;
}

void dF(double *x, double *g)
{
    double ry = growth(kH * x[0]), dry = kH * growthSlope(kH * x[0]);
    double rz = growth(kH * x[1]), drz = kH * growthSlope(kH * x[1]);
    int n = kSteps;
    double y = x[2] * power(ry, n), z = 1.5 * power(rz, n);
    double dya = x[2] * n * power(ry, n - 1) * dry, dzb = 1.5 * n * power(rz, n - 1) * drz;
    double dyy0 = power(ry, n);
    // area = h/2 sum over steps of (y_i + y_(i+1)), y_i = y0 ry^i.
    double dAreaA = 0, dAreaY0 = 0;
    for (int i = 0; i < n; i++) {
        double di = i > 0 ? i * power(ry, i - 1) * dry : 0;
        double di1 = (i + 1) * power(ry, i) * dry;
        dAreaA += 0.5 * kH * x[2] * (di + di1);
        dAreaY0 += 0.5 * kH * (power(ry, i) + power(ry, i + 1));
    }
    g[0] = dya + z * dya + dAreaA;
    g[1] = 2 * z * dzb + y * dzb;
    g[2] = dyy0 + z * dyy0 + dAreaY0;
}
#endif
