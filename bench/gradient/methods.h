/* The derivative codes the driver times, besides its own. FN is one of the
 * FN_ codes: rosen, bvp in its plain and its annotated form and stencil (n
 * inputs, one value), kinetics (4 inputs, 4 values); the first p inputs
 * carry the unit directions e_0 .. e_{p-1}, the others none. The seed step
 * sets the inputs up at the point x (values and directions; ADOL-C also
 * records its tape there); the propagate step computes the m values into y
 * and their derivatives in the p directions into J (m rows of p). Both are
 * timed, apart. */
#ifndef BENCH_METHODS_H
#define BENCH_METHODS_H
#ifdef __cplusplus
extern "C" {
#endif
enum { FN_ROSEN, FN_BVP, FN_BVP_ANNOTATED, FN_STENCIL, FN_KINETICS, FN_COUNT };
void adolc_seed(int fn, int n, int p, const double* x);
void adolc_propagate(int fn, int n, int p, double* y, double* J);
void sacado_dfad_seed(int fn, int n, int p, const double* x);
void sacado_dfad_propagate(int fn, int n, int p, double* y, double* J);
void sacado_sfad_seed(int fn, int n, int p, const double* x);
void sacado_sfad_propagate(int fn, int n, int p, double* y, double* J);
#ifdef __cplusplus
}
#endif
#endif
