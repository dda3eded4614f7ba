// Nodal fields: construction, the vector operations the stepper and the
// measures use, and the sine modes of the grid.
#include <cmath>
#include "heat.h"

Field::Field(double fill)
{
    for (int j = 0; j < kNodes; j++)
        u_[j] = fill;
}

Field Field::plus(const Field &o) const
{
    Field r(0.0);
    for (int j = 0; j < kNodes; j++)
        r.set(j, u_[j] + o.at(j));
    return r;
}

Field Field::scaled(double s) const
{
    Field r(0.0);
    for (int j = 0; j < kNodes; j++)
        r.set(j, s * u_[j]);
    return r;
}

double Field::dot(const Field &o) const
{
    double sum = 0.0;
    for (int j = 0; j < kNodes; j++)
        sum += u_[j] * o.at(j);
    return sum;
}

Field sineMode(const Grid &g, int k, double amplitude)
{
    const double pi = 3.14159265358979323846;
    Field m(0.0);
    for (int j = 0; j < kNodes; j++) {
        double arg = k * pi * g.position(j) / g.length();
        m.set(j, std::sin(arg));
    }
    return m.scaled(amplitude);
}
