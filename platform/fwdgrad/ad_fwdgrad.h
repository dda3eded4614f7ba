/* Run-time side of the fwdgrad module: first-order forward mode with a
 * gradient of ad_GRAD_MAX directions in every active value.
 *
 * ad_deriv.h includes this header after it has defined ad_GRAD_MAX and
 * DERIV_TYPE.  The module's derivative statements call the helpers below
 * with DERIV_grad(x) arrays and double coefficients:
 *
 *   ad_grad_zero(g)                          g = 0
 *   ad_grad_copy(g, g1)                      g = g1
 *   ad_grad_axpy_k(g, a1, g1, ..., ak, gk)   g = a1*g1 + ... + ak*gk  (k = 1..8)
 *   ad_grad_acc_k(g, a1, g1, ..., ak, gk)    g += a1*g1 + ... + ak*gk (k = 1..8)
 *   ad_grad_axpy_acc_k(g, a1, g1, ..., ak, gk, h, b)
 *                                            g = a1*g1 + ... + ak*gk, then h += b*g
 *                                            (k = 1..8): two statements of a
 *                                            group, y = e; s = s + c*y, in one pass
 *
 * Every helper reads all of its inputs at index i before it writes g[i], so
 * g may be the same array as any operand (ad_grad_axpy_acc_k writes g[i]
 * before it reads h[i], as the two statements do). y = y * x gives
 * ad_grad_axpy_2(DERIV_grad(y), x, DERIV_grad(y), y, DERIV_grad(x)).
 * Two arrays are the same or apart, never overlapping in part: each is the
 * gradient of one DERIV_TYPE.
 * The coefficients are plain doubles (no varargs), so an int coefficient is
 * converted by the prototype.
 */
#ifndef AD_FWDGRAD_H
#define AD_FWDGRAD_H

#ifndef ad_GRAD_MAX
#error "ad_GRAD_MAX is not defined: include ad_deriv.h instead of ad_fwdgrad.h"
#endif

/* A translated inline function of the user's (an accessor defined inline in
   a header) calls these helpers too, and an inline definition with external
   linkage may not refer to a static function.  They depend on ad_GRAD_MAX,
   which the user's compile sets, so no library can hold them: where the
   compiler has GNU inline semantics they have external linkage, are inlined
   at every call, also at -O0, and are never emitted; other compilers get
   static ones. */
#if defined(__GNUC__)
#define AD_GRAD_INLINE extern __inline__ __attribute__((__gnu_inline__, __always_inline__))
#elif defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define AD_GRAD_INLINE static inline
#else
#define AD_GRAD_INLINE static
#endif

/* The helpers' loops are unrolled by the largest power of two below the
   number of directions, at most eight. At -O2 the compiler leaves a
   vectorized loop rolled, and the loop's own counting was a quarter to a
   third of the instructions; unrolled, a gradient of up to sixteen
   directions is unrolled whole and stays in registers. A factor of the whole
   count or more would have the compiler unroll the loop before vectorizing
   it, which it then does worse. Clang interleaves vectorized loops by
   itself, and asked to unroll them too it took up to twice the
   instructions, so it is not asked.

   The loops are also declared free of dependences between directions. Two
   gradients handed to a helper are one value's array twice or two values'
   arrays, which never overlap in part, and element i is read before it is
   written; but the compiler cannot know that of a target reached through a
   pointer (dc[1] = f(c[0], c[1]) in a function of c and dc) and left such
   loops scalar, with every local's gradient kept in memory for them (a 4x4
   Jacobian at four directions: 364 instructions, 282 declared free).
   Neither pragma changes a result: each direction's sum is formed in the
   same order. */
#if defined(__GNUC__) && __GNUC__ >= 8 && !defined(__clang__) && !defined(__INTEL_COMPILER)
#if ad_GRAD_MAX > 8
#define AD_GRAD_UNROLL _Pragma("GCC ivdep") _Pragma("GCC unroll 8")
#elif ad_GRAD_MAX > 4
#define AD_GRAD_UNROLL _Pragma("GCC ivdep") _Pragma("GCC unroll 4")
#elif ad_GRAD_MAX > 2
#define AD_GRAD_UNROLL _Pragma("GCC ivdep") _Pragma("GCC unroll 2")
#else
#define AD_GRAD_UNROLL _Pragma("GCC ivdep")
#endif
#else
#define AD_GRAD_UNROLL
#endif

/* Called by AD_Init and AD_Final; a gradient lives inside DERIV_TYPE, so
   there is nothing to set up or release. */
AD_GRAD_INLINE void ad_fwdgrad_init(void) {}

AD_GRAD_INLINE void ad_fwdgrad_init_mpi(int* pargc, char*** pargv) {
    (void)pargc;
    (void)pargv;
}

AD_GRAD_INLINE void ad_fwdgrad_final(void) {}

AD_GRAD_INLINE void ad_grad_zero(double* g) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) g[i] = 0.0;
}

AD_GRAD_INLINE void ad_grad_copy(double* g, const double* g1) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g1[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_1(double* g, double a1, const double* g1) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_2(double* g, double a1, const double* g1, double a2, const double* g2) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_3(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_4(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3, double a4, const double* g4) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_5(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3, double a4, const double* g4, double a5,
                                   const double* g5) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_6(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3, double a4, const double* g4, double a5,
                                   const double* g5, double a6, const double* g6) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_7(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3, double a4, const double* g4, double a5,
                                   const double* g5, double a6, const double* g6, double a7,
                                   const double* g7) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] + a7 * g7[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_8(double* g, double a1, const double* g1, double a2, const double* g2,
                                   double a3, const double* g3, double a4, const double* g4, double a5,
                                   const double* g5, double a6, const double* g6, double a7, const double* g7,
                                   double a8, const double* g8) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] + a7 * g7[i] +
            a8 * g8[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_1(double* g, double a1, const double* g1) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_2(double* g, double a1, const double* g1, double a2, const double* g2) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_3(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_4(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3, double a4, const double* g4) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_5(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3, double a4, const double* g4, double a5,
                                  const double* g5) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_6(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3, double a4, const double* g4, double a5,
                                  const double* g5, double a6, const double* g6) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_7(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3, double a4, const double* g4, double a5,
                                  const double* g5, double a6, const double* g6, double a7,
                                  const double* g7) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t =
            g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] + a7 * g7[i];
        g[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_acc_8(double* g, double a1, const double* g1, double a2, const double* g2,
                                  double a3, const double* g3, double a4, const double* g4, double a5,
                                  const double* g5, double a6, const double* g6, double a7, const double* g7,
                                  double a8, const double* g8) {
    int i;
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = g[i] + a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] +
            a7 * g7[i] + a8 * g8[i];
        g[i] = t;
    }
}

/* Up to this many directions the two statements' loops are kept apart: the
   compiler unrolls each of them whole and holds short gradients in
   registers, which one longer loop would keep it from. The result is the
   same either way, bit for bit. */
#ifndef AD_GRAD_ONE_PASS_MIN
#define AD_GRAD_ONE_PASS_MIN 8
#endif

AD_GRAD_INLINE void ad_grad_axpy_acc_1(double* g, double a1, const double* g1, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_1(g, a1, g1);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_2(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_2(g, a1, g1, a2, g2);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_3(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_3(g, a1, g1, a2, g2, a3, g3);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_4(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double a4, const double* g4, double* h,
                                       double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_4(g, a1, g1, a2, g2, a3, g3, a4, g4);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_5(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double a4, const double* g4, double a5,
                                       const double* g5, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_5(g, a1, g1, a2, g2, a3, g3, a4, g4, a5, g5);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_6(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double a4, const double* g4, double a5,
                                       const double* g5, double a6, const double* g6, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_6(g, a1, g1, a2, g2, a3, g3, a4, g4, a5, g5, a6, g6);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_7(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double a4, const double* g4, double a5,
                                       const double* g5, double a6, const double* g6, double a7,
                                       const double* g7, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_7(g, a1, g1, a2, g2, a3, g3, a4, g4, a5, g5, a6, g6, a7, g7);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] + a7 * g7[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

AD_GRAD_INLINE void ad_grad_axpy_acc_8(double* g, double a1, const double* g1, double a2, const double* g2,
                                       double a3, const double* g3, double a4, const double* g4, double a5,
                                       const double* g5, double a6, const double* g6, double a7,
                                       const double* g7, double a8, const double* g8, double* h, double b) {
    int i;
    if (ad_GRAD_MAX <= AD_GRAD_ONE_PASS_MIN) {
        ad_grad_axpy_8(g, a1, g1, a2, g2, a3, g3, a4, g4, a5, g5, a6, g6, a7, g7, a8, g8);
        ad_grad_acc_1(h, b, g);
        return;
    }
    AD_GRAD_UNROLL
    for (i = 0; i < ad_GRAD_MAX; i++) {
        double t = a1 * g1[i] + a2 * g2[i] + a3 * g3[i] + a4 * g4[i] + a5 * g5[i] + a6 * g6[i] + a7 * g7[i] +
            a8 * g8[i];
        g[i] = t;
        t = h[i] + b * g[i];
        h[i] = t;
    }
}

/* Hooks that generated code calls with -p (derivative objects of variables
   and parameters) and -j (function entry); a gradient held inside the value
   needs none of them.  Another header may have defined them first. */
#ifndef AD_VAR_INIT
#define AD_VAR_INIT(x) ((void)0)
#endif
#ifndef AD_ARRAY_INIT
#define AD_ARRAY_INIT(a) ((void)0)
#endif
#ifndef AD_VAR_FINAL
#define AD_VAR_FINAL(x) ((void)0)
#endif
#ifndef AD_ARRAY_FINAL
#define AD_ARRAY_FINAL(a) ((void)0)
#endif
#ifndef AD_PARAM_INIT
#define AD_PARAM_INIT(p) ((void)0)
#endif
#ifndef AD_FUNC_ENTER
#define AD_FUNC_ENTER(name) ((void)0)
#endif
#ifndef AD_INTRINSIC_SETUP_CODE
#define AD_INTRINSIC_SETUP_CODE(name) ((void)0)
#endif

#endif
