/* The gradient codes the driver times, besides its own. Each has a prepare
 * step run once per point outside the timing (seeding the directions,
 * recording a tape) and a gradient step that is timed. FN is 0 for rosen,
 * 1 for bvp; the gradient step returns f and writes the n partials to g. */
#ifndef BENCH_METHODS_H
#define BENCH_METHODS_H
#ifdef __cplusplus
extern "C" {
#endif
void adolc_prepare(int fn, int n, const double* x);
double adolc_grad(int fn, int n, double* g);
void sacado_dfad_prepare(int fn, int n, const double* x);
double sacado_dfad_grad(int fn, int n, double* g);
void sacado_sfad_prepare(int fn, int n, const double* x);
double sacado_sfad_grad(int fn, int n, double* g);
#ifdef __cplusplus
}
#endif
#endif
