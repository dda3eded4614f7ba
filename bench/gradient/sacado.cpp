// Sacado's forward types: DFad (directions sized at run time) and SFad
// (NDIR directions fixed at compile time, as ad_GRAD_MAX is for tavo), from
// the library's own header in its packaged configuration.
#include <Sacado.hpp>

#include <vector>

#include "functions.hpp"
#include "methods.h"

namespace {
typedef Sacado::Fad::DFad<double> DFad;
typedef Sacado::Fad::SFad<double, NDIR> SFad;
std::vector<DFad> xd;
std::vector<SFad> xs;

template <class T>
void evaluate(int fn, int n, std::vector<T>& x, T* f)
{
    switch (fn) {
    case FN_ROSEN:
        f[0] = bench::Functions<T, 0>().rosen(n, x.data());
        break;
    case FN_BVP:
        f[0] = bench::Functions<T, 0>().bvp(n, x.data());
        break;
    case FN_BVP_ANNOTATED:
        f[0] = bench::Functions<T, 1>().bvp(n, x.data());
        break;
    case FN_STENCIL:
        f[0] = bench::Functions<T, 0>().stencil(n, x.data());
        break;
    default:
        bench::Functions<T, 0>().kinetics(x.data(), f);
    }
}

template <class T>
void propagate(int fn, int n, int p, std::vector<T>& x, double* y, double* J)
{
    T f[4];
    int m = fn == FN_KINETICS ? 4 : 1;
    evaluate(fn, n, x, f);
    for (int i = 0; i < m; i++) {
        y[i] = f[i].val();
        // A DFad result that no seeded input reached has no directions.
        for (int k = 0; k < p; k++)
            J[i * p + k] = f[i].size() ? f[i].dx(k) : 0.0;
    }
}
}

// The seeding a user writes: the value and the unit direction of each of the
// first p inputs, the value alone for the others. DFad's constructor sizes
// the directions of a seeded input (the others get none); an SFad's
// directions exist already, so the value is assigned (which clears them)
// and the unit direction set in place: cheaper than constructing a seeded
// SFad and assigning it.
void sacado_dfad_seed(int fn, int n, int p, const double* x)
{
    (void)fn;
    xd.resize(n);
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
    xs.resize(n);
    for (int i = 0; i < n; i++) {
        xs[i] = x[i];
        if (i < p)
            xs[i].fastAccessDx(i) = 1.0;
    }
}

void sacado_sfad_propagate(int fn, int n, int p, double* y, double* J)
{
    propagate(fn, n, p, xs, y, J);
}
