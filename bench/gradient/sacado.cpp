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
}

void sacado_dfad_prepare(int fn, int n, const double* x)
{
    (void)fn;
    xd.assign(n, DFad());
    for (int i = 0; i < n; i++)
        xd[i] = DFad(n, i, x[i]);
}

double sacado_dfad_grad(int fn, int n, double* g)
{
    DFad f = fn ? bvp_t(n, xd.data()) : rosen_t(n, xd.data());
    for (int k = 0; k < n; k++)
        g[k] = f.dx(k);
    return f.val();
}

void sacado_sfad_prepare(int fn, int n, const double* x)
{
    (void)fn;
    xs.assign(n, SFad());
    for (int i = 0; i < n; i++)
        xs[i] = SFad(n, i, x[i]);
}

double sacado_sfad_grad(int fn, int n, double* g)
{
    SFad f = fn ? bvp_t(n, xs.data()) : rosen_t(n, xs.data());
    for (int k = 0; k < n; k++)
        g[k] = f.dx(k);
    return f.val();
}
