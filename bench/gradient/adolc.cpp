// ADOL-C's forward vector mode: the function is taped once per point
// (outside the timing), then fov_forward propagates all n unit directions.
#include <adolc/adolc.h>

#include <vector>

#include "functions.hpp"
#include "methods.h"

namespace {
std::vector<double> point;
double** seed = nullptr;
double** out = nullptr;
int seeded = 0;
}

void adolc_prepare(int fn, int n, const double* x)
{
    short tag = short(fn + 1);
    point.assign(x, x + n);
    trace_on(tag);
    {
        std::vector<adouble> ax(n);
        adouble ay;
        double y;
        for (int i = 0; i < n; i++)
            ax[i] <<= x[i];
        ay = fn ? bvp_t(n, ax.data()) : rosen_t(n, ax.data());
        ay >>= y;
    }
    trace_off();
    if (seeded != n) {
        if (seed) {
            myfree2(seed);
            myfree2(out);
        }
        seed = myalloc2(n, n);
        out = myalloc2(1, n);
        for (int i = 0; i < n; i++)
            for (int k = 0; k < n; k++)
                seed[i][k] = i == k;
        seeded = n;
    }
}

double adolc_grad(int fn, int n, double* g)
{
    double y;
    fov_forward(short(fn + 1), 1, n, n, point.data(), seed, &y, out);
    for (int k = 0; k < n; k++)
        g[k] = out[0][k];
    return y;
}
