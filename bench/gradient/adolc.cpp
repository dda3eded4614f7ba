// ADOL-C's forward vector mode: the seed step records the function on a
// tape at the point and sets the seed matrix; fov_forward then propagates
// the p directions.
#include <adolc/adolc.h>

#include <cstring>
#include <vector>

#include "functions.hpp"
#include "methods.h"

namespace {
// Kept from the seed step because the propagation gets no x of its own, yet fov_forward needs the
// base point again.
std::vector<double> point;
double** seed = nullptr;
double** out = nullptr;
// Shape of the current seed matrix; out always has 4 rows, enough for the largest function, so
// only n and p decide a reallocation.
int rows = 0, cols = 0;
int outputs(int fn) { return fn == FN_KINETICS ? 4 : 1; }

void evaluate(int fn, int n, std::vector<adouble>& x, adouble* f)
{
    switch (fn) {
    case FN_ROSEN:
        f[0] = bench::Functions<adouble, 0>().rosen(n, x.data());
        break;
    case FN_BVP:
        f[0] = bench::Functions<adouble, 0>().bvp(n, x.data());
        break;
    case FN_BVP_ANNOTATED:
        f[0] = bench::Functions<adouble, 1>().bvp(n, x.data());
        break;
    case FN_STENCIL:
        f[0] = bench::Functions<adouble, 0>().stencil(n, x.data());
        break;
    default:
        bench::Functions<adouble, 0>().kinetics(x.data(), f);
    }
}
}

void adolc_seed(int fn, int n, int p, const double* x)
{
    // One tape per function: FN_ROSEN (0) records on tag 1. adolc_propagate must form the same
    // tag.
    short tag = short(fn + 1);
    int m = outputs(fn);
    point.assign(x, x + n);
    trace_on(tag);
    {
        std::vector<adouble> ax(n), ay(m);
        std::vector<double> y(m);
        // All n inputs are marked independent, in index order, so row i of seed belongs to x[i]
        // even where i >= p.
        for (int i = 0; i < n; i++)
            ax[i] <<= x[i];
        evaluate(fn, n, ax, ay.data());
        for (int i = 0; i < m; i++)
            ay[i] >>= y[i];
    }
    trace_off();
    if (rows != n || cols != p) {
        if (seed) {
            myfree2(seed);
            myfree2(out);
        }
        seed = myalloc2(n, p);
        out = myalloc2(4, p);
        rows = n;
        cols = p;
    }
    for (int i = 0; i < n; i++)
        memset(seed[i], 0, sizeof(double) * p);
    // With n = 1000 and p = 4, rows 0 to 3 become unit vectors and the other 996 stay zero.
    for (int i = 0; i < n && i < p; i++)
        seed[i][i] = 1.0;
}

void adolc_propagate(int fn, int n, int p, double* y, double* J)
{
    int m = outputs(fn);
    fov_forward(short(fn + 1), m, n, p, point.data(), seed, y, out);
    for (int i = 0; i < m; i++)
        for (int k = 0; k < p; k++)
            J[i * p + k] = out[i][k];
}
