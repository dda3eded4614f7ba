// The time stepper: one explicit step of u + r (u[j-1] - 2 u[j] + u[j+1]),
// with zero values beyond the ends, and a run of steps.
#include "heat.h"

Field Diffusion::step(const Field &u) const
{
    double r = ratio();
    Field next(0.0);
    for (int j = 0; j < kNodes; j++) {
        double left = 0.0, right = 0.0;
        if (j > 0)
            left = u.at(j - 1);
        if (j + 1 < kNodes)
            right = u.at(j + 1);
        const double &centre = u.at(j);
        next.set(j, centre + r * (left - 2.0 * centre + right));
    }
    return next;
}

Field Diffusion::advance(const Field &u, int steps) const
{
    Field current = u;
    for (int n = 0; n < steps; n++)
        current = step(current);
    return current;
}
