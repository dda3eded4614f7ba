// The prediction adds the process noise; the update weighs the innovation
// by the gain P / (P + r).
#include "kalman.h"

Kalman::Kalman(double q, double r, const double *obs, int n, Measure h) : q_(q), r_(r), obs_(obs), n_(n), h_(h) {}

Gauss Kalman::predict(const Gauss &g) const
{
    return Gauss(g.mean(), g.var() + q_);
}

Gauss Kalman::update(const Gauss &g, int k) const
{
    double z = h_(obs_ + k);
    double s = g.var() + r_;
    double gain = g.var() / s;
    return Gauss(g.mean() + gain * (z - g.mean()), (1.0 - gain) * g.var());
}
