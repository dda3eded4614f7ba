/* Intrinsic functions with their derivative macros. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9

double F(double *x)
{
    double a = x[0], b = x[1], y;
    y = sin(a) * cos(b) + exp(a * b) - log(b * b + 1.0);
    y = y + sqrt(a * a + b * b) + pow(b * b + 1.0, a) + fabs(a - b);
    y = y + atan2(a, b) + tan(a / 4.0) + atan(b) + tanh(a);
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    // The gradient divides by r, so a and b must not both be zero.
    double a = x[0], b = x[1], r = sqrt(a * a + b * b), q = b * b + 1.0;
    // s is the slope of fabs(a - b); a tie takes -1, though no derivative exists there.
    double s = a - b > 0 ? 1.0 : -1.0, t = tan(a / 4.0), th = tanh(a);
    g[0] = cos(a) * cos(b) + b * exp(a * b) + a / r + pow(q, a) * log(q) + s +
           b / (a * a + b * b) + (1 + t * t) / 4.0 + (1 - th * th);
    // q depends on b, so pow(q, a) contributes a * q^(a - 1) times dq/db = 2 * b.
    g[1] = -sin(a) * sin(b) + a * exp(a * b) - 2 * b / q + b / r + a * pow(q, a - 1) * 2 * b - s -
           a / (a * a + b * b) + 1.0 / (1.0 + b * b);
}
#endif
