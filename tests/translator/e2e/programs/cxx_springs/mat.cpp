// Matrices of order three and the spring chain's stiffness.
#include "springs.h"

Mat3::Mat3(double fill)
{
    for (int i = 0; i < kOrder * kOrder; i++)
        a_[i] = fill;
}

Vec3 Mat3::times(const Vec3 &x) const
{
    Vec3 y(0.0, 0.0, 0.0);
    for (int i = 0; i < kOrder; i++) {
        double sum = 0.0;
        for (int j = 0; j < kOrder; j++)
            sum += at(i, j) * x.at(j);
        y.set(i, sum);
    }
    return y;
}

Mat3 Mat3::transposed() const
{
    Mat3 t(0.0);
    for (int i = 0; i < kOrder; i++)
        for (int j = 0; j < kOrder; j++)
            t.set(j, i, at(i, j));
    return t;
}

Mat3 chainStiffness(const double *k, double lastSpring)
{
    Mat3 s(0.0);
    // Spring e joins node e-1 (or the left wall) and node e.
    for (int e = 0; e < kOrder; e++) {
        const double &ke = k[e];
        s.add(e, e, ke);
        if (e > 0) {
            s.add(e - 1, e - 1, ke);
            s.add(e - 1, e, -ke);
            s.add(e, e - 1, -ke);
        }
    }
    s.add(kOrder - 1, kOrder - 1, lastSpring);
    return s;
}
