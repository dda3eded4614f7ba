// Three springs of stiffness x[0], x[1], x[2] in a chain with a fourth of
// stiffness 2 to the right wall, loaded at the free nodes. F is the
// compliance (the load times the displacements) plus the square of the
// last displacement. With K u = f, du/dk_e = -K^-1 (dK/dk_e) u: the
// analytic gradient solves with the same matrix.
// E2E-N: 3
// E2E-POINTS: 1.0 2.0 3.0; 4.0 0.5 1.5; 0.7 0.9 2.2
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: the active parameter a of Vec3 is passed by value
// E2E-REFUSED: -m assoc -j: main.cpp, line 18: a return of a struct or union holding active values
#include "springs.h"

static const double kLast = 2.0;

static Vec3 loads()
{
    return Vec3(1.0, -0.5, 2.0);
}

double F(double *x)
{
    Mat3 k = chainStiffness(x, kLast);
    Vec3 f = loads();
    Vec3 u = solve(k, f);
    // K is symmetric: solving with its transpose gives the same u.
    Vec3 check = solve(k.transposed(), f);
    Vec3 mean = u.plus(check).scaled(0.5);
    return f.dot(mean) + mean.at(kOrder - 1) * mean.at(kOrder - 1);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    Mat3 k = chainStiffness(x, kLast);
    Vec3 f = loads();
    Vec3 u = solve(k, f);
    for (int e = 0; e < kOrder; e++) {
        // dK/dk_e u: spring e pulls node e against node e-1 (or the wall).
        double stretch = u.at(e) - (e > 0 ? u.at(e - 1) : 0.0);
        Vec3 rhs(0.0, 0.0, 0.0);
        rhs.set(e, -stretch);
        if (e > 0)
            rhs.set(e - 1, stretch);
        Vec3 du = solve(k, rhs);
        g[e] = f.dot(du) + 2 * u.at(kOrder - 1) * du.at(kOrder - 1);
    }
}
#endif
