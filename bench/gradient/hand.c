/* Hand-written gradients of the benchmark functions: the analytic gradient
 * (the cheapest possible) and a vector tangent code that propagates all n
 * directions like forward mode does, written as tightly as a person would
 * (the limit of any forward-mode tool). */
#include <stdlib.h>
#include <string.h>

#include "hand.h"

double rosen_grad_analytic(int n, const double* x, double* g)
{
    double f = 0.0;
    int i;
    memset(g, 0, sizeof(double) * n);
    for (i = 0; i + 1 < n; i += 2) {
        double t1 = x[i + 1] - x[i] * x[i];
        double t2 = 1.0 - x[i];
        f += 100.0 * t1 * t1 + t2 * t2;
        g[i] += -400.0 * t1 * x[i] - 2.0 * t2;
        g[i + 1] += 200.0 * t1;
    }
    return f;
}

/* Directions are the unit vectors, so x[i] has gradient e_i; every
 * intermediate keeps a full n-vector as forward mode does, built from the
 * seeds' known pattern and combined in one pass per statement. */
double rosen_grad_tangent(int n, const double* x, double* g, double* work)
{
    double* t1g = work;
    double* t2g = work + n;
    double f = 0.0;
    int i, k;
    memset(g, 0, sizeof(double) * n);
    for (i = 0; i + 1 < n; i += 2) {
        double t1 = x[i + 1] - x[i] * x[i];
        double t2 = 1.0 - x[i];
        double a = 200.0 * t1, b = 2.0 * t2;
        memset(t1g, 0, sizeof(double) * n);
        memset(t2g, 0, sizeof(double) * n);
        t1g[i + 1] = 1.0;
        t1g[i] = -2.0 * x[i];
        t2g[i] = -1.0;
        for (k = 0; k < n; k++)
            g[k] += a * t1g[k] + b * t2g[k];
        f += 100.0 * t1 * t1 + t2 * t2;
    }
    return f;
}

double bvp_grad_analytic(int n, const double* x, double* g)
{
    double h = 1.0 / (n + 1);
    double f = 0.0;
    int i;
    memset(g, 0, sizeof(double) * n);
    for (i = 0; i < n; i++) {
        double left = i > 0 ? x[i - 1] : 0.0;
        double right = i + 1 < n ? x[i + 1] : 0.0;
        double c = x[i] + (i + 1) * h + 1.0;
        double r = 2.0 * x[i] - left - right + 0.5 * h * h * c * c * c;
        f += r * r;
        g[i] += 2.0 * r * (2.0 + 1.5 * h * h * c * c);
        if (i > 0) g[i - 1] -= 2.0 * r;
        if (i + 1 < n) g[i + 1] -= 2.0 * r;
    }
    return f;
}

double bvp_grad_tangent(int n, const double* x, double* g, double* work)
{
    double* rg = work;
    double h = 1.0 / (n + 1);
    double f = 0.0;
    int i, k;
    memset(g, 0, sizeof(double) * n);
    for (i = 0; i < n; i++) {
        double left = i > 0 ? x[i - 1] : 0.0;
        double right = i + 1 < n ? x[i + 1] : 0.0;
        double c = x[i] + (i + 1) * h + 1.0;
        double r = 2.0 * x[i] - left - right + 0.5 * h * h * c * c * c;
        double a = 2.0 * r;
        memset(rg, 0, sizeof(double) * n);
        rg[i] = 2.0 + 1.5 * h * h * c * c;
        if (i > 0) rg[i - 1] = -1.0;
        if (i + 1 < n) rg[i + 1] = -1.0;
        for (k = 0; k < n; k++)
            g[k] += a * rg[k];
        f += r * r;
    }
    return f;
}
