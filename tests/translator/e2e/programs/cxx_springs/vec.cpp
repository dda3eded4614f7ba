// Vectors of order three.
#include "springs.h"

Vec3::Vec3(double a, double b, double c)
{
    v_[0] = a;
    v_[1] = b;
    v_[2] = c;
}

Vec3 Vec3::plus(const Vec3 &o) const
{
    return Vec3(v_[0] + o.at(0), v_[1] + o.at(1), v_[2] + o.at(2));
}

Vec3 Vec3::minus(const Vec3 &o) const
{
    return Vec3(v_[0] - o.at(0), v_[1] - o.at(1), v_[2] - o.at(2));
}

// Leaves this vector unchanged and returns a new one, so calls can be chained, as in
// u.plus(check).scaled(0.5).
Vec3 Vec3::scaled(double s) const
{
    return Vec3(s * v_[0], s * v_[1], s * v_[2]);
}

// For example, (1, -0.5, 2) with (2, 2, 1) gives 2 - 1 + 2 = 3.
double Vec3::dot(const Vec3 &o) const
{
    double sum = 0.0;
    for (int i = 0; i < kOrder; i++)
        sum += v_[i] * o.at(i);
    return sum;
}
