/* Hand-written derivatives of the benchmark functions: the analytic
 * gradient (the cheapest possible), a vector tangent code that propagates p
 * directions like forward mode does, written as tightly as a person would
 * (the limit of any forward-mode tool), and the kinetics' Jacobian. */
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

/* Directions are the first p unit vectors, so x[i] has gradient e_i for
 * i < p and none after; every intermediate keeps a full p-vector as forward
 * mode does, built from the seeds' known pattern and combined in one pass
 * per statement. */
double rosen_grad_tangent(int n, int p, const double* x, double* g, double* work)
{
    double* t1g = work;
    double* t2g = work + p;
    double f = 0.0;
    int i, k;
    memset(g, 0, sizeof(double) * p);
    for (i = 0; i + 1 < n; i += 2) {
        double t1 = x[i + 1] - x[i] * x[i];
        double t2 = 1.0 - x[i];
        double a = 200.0 * t1, b = 2.0 * t2;
        memset(t1g, 0, sizeof(double) * p);
        memset(t2g, 0, sizeof(double) * p);
        if (i + 1 < p) t1g[i + 1] = 1.0;
        if (i < p) {
            t1g[i] = -2.0 * x[i];
            t2g[i] = -1.0;
        }
        for (k = 0; k < p; k++)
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

double bvp_grad_tangent(int n, int p, const double* x, double* g, double* work)
{
    double* rg = work;
    double h = 1.0 / (n + 1);
    double f = 0.0;
    int i, k;
    memset(g, 0, sizeof(double) * p);
    for (i = 0; i < n; i++) {
        double left = i > 0 ? x[i - 1] : 0.0;
        double right = i + 1 < n ? x[i + 1] : 0.0;
        double c = x[i] + (i + 1) * h + 1.0;
        double r = 2.0 * x[i] - left - right + 0.5 * h * h * c * c * c;
        double a = 2.0 * r;
        memset(rg, 0, sizeof(double) * p);
        if (i < p) rg[i] = 2.0 + 1.5 * h * h * c * c;
        if (i > 0 && i - 1 < p) rg[i - 1] = -1.0;
        if (i + 1 < n && i + 1 < p) rg[i + 1] = -1.0;
        for (k = 0; k < p; k++)
            g[k] += a * rg[k];
        f += r * r;
    }
    return f;
}

double stencil_grad_analytic(int n, const double* x, double* g)
{
    double f = 0.0;
    int i;
    memset(g, 0, sizeof(double) * n);
    for (i = 1; i + 1 < n; i++) {
        double r = x[i - 1] - 2.0 * x[i] + x[i + 1];
        f += r * r;
        g[i - 1] += 2.0 * r;
        g[i] -= 4.0 * r;
        g[i + 1] += 2.0 * r;
    }
    return f;
}

double stencil_grad_tangent(int n, int p, const double* x, double* g, double* work)
{
    double* rg = work;
    double f = 0.0;
    int i, k;
    memset(g, 0, sizeof(double) * p);
    for (i = 1; i + 1 < n; i++) {
        double r = x[i - 1] - 2.0 * x[i] + x[i + 1];
        double a = 2.0 * r;
        memset(rg, 0, sizeof(double) * p);
        if (i - 1 < p) rg[i - 1] = 1.0;
        if (i < p) rg[i] = -2.0;
        if (i + 1 < p) rg[i + 1] = 1.0;
        for (k = 0; k < p; k++)
            g[k] += a * rg[k];
        f += r * r;
    }
    return f;
}

/* The kinetics (functions.c) and its 4 x 4 Jacobian J[i][j] = d dc_i / d c_j. */
void kinetics_jac_analytic(const double* c, double* dc, double J[4][4])
{
    double q = 1.0 / (1.0 + c[3]);
    double r1 = 0.04 * c[0] * c[3];
    double r2 = 30.0 * c[1] * c[2] * q;
    double r3 = 10.0 * c[2] * c[2] * c[0];
    double r4 = 2.0 * c[3] * c[1] - 0.5 * c[0] * c[2];
    double d1[4] = {0.04 * c[3], 0.0, 0.0, 0.04 * c[0]};
    double d2[4] = {0.0, 30.0 * c[2] * q, 30.0 * c[1] * q, -r2 * q};
    double d3[4] = {10.0 * c[2] * c[2], 0.0, 20.0 * c[2] * c[0], 0.0};
    double d4[4] = {-0.5 * c[2], 2.0 * c[3], -0.5 * c[0], 2.0 * c[1]};
    int j;
    dc[0] = -r1 + r2 - r3 + r4;
    dc[1] = r1 - r2 - r4 + 0.1 * c[1] * c[1];
    dc[2] = r1 + r3 - r2 * c[0];
    dc[3] = -r4 + r3 * c[1] - r1;
    for (j = 0; j < 4; j++) {
        J[0][j] = -d1[j] + d2[j] - d3[j] + d4[j];
        J[1][j] = d1[j] - d2[j] - d4[j] + (j == 1 ? 0.2 * c[1] : 0.0);
        J[2][j] = d1[j] + d3[j] - c[0] * d2[j] - (j == 0 ? r2 : 0.0);
        J[3][j] = -d4[j] + c[1] * d3[j] + (j == 1 ? r3 : 0.0) - d1[j];
    }
}
