/*
 * Declares hand-coded derivatives that also compute the function values; gradients fill n entries
 * of g, tangents p, with p doubles of scratch in work (2 p for rosen).
 */
#ifndef BENCH_HAND_H
#define BENCH_HAND_H
double rosen_grad_analytic(int n, const double* x, double* g);
double rosen_grad_tangent(int n, int p, const double* x, double* g, double* work);
double bvp_grad_analytic(int n, const double* x, double* g);
double bvp_grad_tangent(int n, int p, const double* x, double* g, double* work);
double stencil_grad_analytic(int n, const double* x, double* g);
double stencil_grad_tangent(int n, int p, const double* x, double* g, double* work);
void kinetics_jac_analytic(const double* c, double* dc, double J[4][4]);
#endif
