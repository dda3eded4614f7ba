// Sacado's forward types: DFad (directions sized at run time) and SFad
// (NDIR directions fixed at compile time, as ad_GRAD_MAX is for tavo).
#include <Sacado_No_Kokkos.hpp>

#include <vector>

#include "functions.hpp"
#include "methods.h"

namespace {
typedef Sacado::Fad::DFad<double> DFad;
typedef Sacado::Fad::SFad<double, NDIR> SFad;
std::vector<DFad> xd;
std::vector<SFad> xs;

template <class T>
void propagate(int fn, int n, int p, const std::vector<T>& x, double* y, double* J)
{
    T f[4];
    int m = 1;
    if (fn == 2) {
        kinetics_t(x.data(), f);
        m = 4;
    } else {
        f[0] = fn ? bvp_t(n, x.data()) : rosen_t(n, x.data());
    }
    for (int i = 0; i < m; i++) {
        y[i] = f[i].val();
        // A DFad result that no seeded input reached has no directions.
        for (int k = 0; k < p; k++)
            J[i * p + k] = f[i].size() ? f[i].dx(k) : 0.0;
    }
}
}

void sacado_dfad_seed(int fn, int n, int p, const double* x)
{
    (void)fn;
    xd.assign(n, DFad());
    for (int i = 0; i < n; i++)
        xd[i] = i < p ? DFad(p, i, x[i]) : DFad(x[i]);
}

void sacado_dfad_propagate(int fn, int n, int p, double* y, double* J)
{
    propagate(fn, n, p, xd, y, J);
}

void sacado_sfad_seed(int fn, int n, int p, const double* x)
{
    (void)fn;
    xs.assign(n, SFad());
    for (int i = 0; i < n; i++)
        xs[i] = i < p ? SFad(p, i, x[i]) : SFad(x[i]);
}

void sacado_sfad_propagate(int fn, int n, int p, double* y, double* J)
{
    propagate(fn, n, p, xs, y, J);
}
