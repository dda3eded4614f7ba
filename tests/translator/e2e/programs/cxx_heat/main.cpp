// The heat equation on a grid of seven interior nodes, started from two
// sine modes: x[0] is the diffusivity, x[1] and x[2] the amplitudes of
// modes 1 and 3. F measures the field after a number of steps: its
// energy, its value at the middle node and the flux at the left end.
// Each sine mode is an eigenvector of the step, which multiplies it by
// 1 - 4 r sin^2(k pi / 16): the analytic gradient follows from that.
// E2E-N: 3
// E2E-POINTS: 0.7 1.3 -0.4; 1.2 -0.6 0.9; 0.3 0.8 0.5
// E2E-INCLUDE: inc
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: inc/heat.h, line 13: the active parameter length of Grid is passed by value
// E2E-REFUSED: -m assoc -j: diffusion.cpp, line 18: a return of a struct or union holding active values
#include <cmath>
#include "heat.h"

static const int kSteps = 25;
static const double kStep = 0.004;

// The measures F combines, of the field after kSteps steps.
class Report {
public:
    Report(double e, double mid, double flux) : energy_(e), mid_(mid), flux_(flux) {}
    double combined() const { return energy_ + mid_ + 0.1 * flux_; }

private:
    double energy_, mid_, flux_;
};

static Report measure(const Field &u, const Grid &g)
{
    return Report(energy(u, g), u.at(kNodes / 2), boundaryFlux(u, g));
}

double F(double *x)
{
    Grid grid(1.0);
    Diffusion heat(x[0], kStep, grid.spacing());
    Field start = sineMode(grid, 1, x[1]).plus(sineMode(grid, 3, x[2]));
    Field end = heat.advance(start, kSteps);
    return measure(end, grid).combined();
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    const double pi = 3.14159265358979323846;
    double h = 1.0 / (kNodes + 1), n = kSteps;
    double r = x[0] * kStep / (h * h), dr = kStep / (h * h);
    int modes[2] = {1, 3};
    g[0] = 0;
    for (int m = 0; m < 2; m++) {
        int k = modes[m];
        double a = x[1 + m], s = std::sin(k * pi / 16.0);
        double lambda = 1 - 4 * r * s * s, dlambda = -4 * dr * s * s;
        // The middle node sees sin(k pi / 2); the flux sin(k pi / 8) / h.
        double c = std::sin(k * pi / 2.0) + 0.1 * std::sin(k * pi / 8.0) / h;
        double ln = std::pow(lambda, n);
        // energy = (1/2) sum a_k^2 lambda_k^(2n), by the orthogonality of
        // the modes on the grid.
        g[0] += a * a * n * ln * ln / lambda * dlambda + c * a * n * ln / lambda * dlambda;
        g[1 + m] = a * ln * ln + c * ln;
    }
}
#endif
