// Quantities measured on a field.
#include "heat.h"

double energy(const Field &u, const Grid &g)
{
    return g.spacing() * u.dot(u);
}

double boundaryFlux(const Field &u, const Grid &g)
{
    const double &first = u.at(0);
    return first / g.spacing();
}
