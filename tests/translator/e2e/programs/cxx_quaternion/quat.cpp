// The Hamilton product, the conjugate and the rotation q v q*.
#include "quat.h"

Quat::Quat(double w, double x, double y, double z)
{
    q_[0] = w;
    q_[1] = x;
    q_[2] = y;
    q_[3] = z;
}

// The order of the factors matters, as i times j is k but j times i is -k. The product goes into a
// new Quat, so o may be this same object.
Quat Quat::mul(const Quat &o) const
{
    const double *a = q_;
    const double *b = o.data();
    return Quat(a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
                a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
                a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
                a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]);
}

// Equals the inverse only at unit length, which rotate relies on.
Quat Quat::conj() const
{
    return Quat(q_[0], -q_[1], -q_[2], -q_[3]);
}

double norm2(const double *q)
{
    return q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
}

double dot4(const double (&a)[4], const double (&b)[4])
{
    double s = 0.0;
    for (int i = 0; i < 4; i++)
        s += a[i] * b[i];
    return s;
}

// q must have unit length, or v is also scaled by norm2(q). With q = (0, 0, 0, 1), v = (1, 0, 0)
// becomes (-1, 0, 0).
void rotate(const Quat &q, double (&v)[3])
{
    Quat p(0.0, v[0], v[1], v[2]);
    Quat r = q.mul(p).mul(q.conj());
    for (int i = 0; i < 3; i++)
        v[i] = r.at(i + 1);
}
