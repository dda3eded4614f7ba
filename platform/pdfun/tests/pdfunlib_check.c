/* Kept as written: the UNARY and BINARY lists below are macro calls
   without semicolons, which the formatter would join into one line. */
/* clang-format off */
/* Generated code's use of the intrinsic-derivative macros, end to end: the
 * values and partials at regular points against analytic values and finite
 * differences, the handlers' values and reports at exceptional points, and
 * operands that alias the target or have side effects.
 * Exits with status 1 and one line per failed check when something is wrong.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "pdfunlib.h"

/* Stamps out small functions around the derivative macros, since a macro cannot be called through
   a pointer, and lists them in two tables that the test functions search by name. Results go
   through CHECK or CHECK_INT, which print a line and raise this counter on a mismatch but let the
   run go on; main turns the counter into the exit status. The tests share global state:
   PDFun_Mode, PDFun_Partials and the report counts. So main's order matters: the defaults are
   looked at first, then regular points with an expected report total of 0, and only then is the
   table overwritten for the exceptional points. */
static int failures;

/* The dimension that the Hessian unpacking reads from its program; defined
   so that every run-time object can be linked into this one. */
int hess_size_1;

/* The natural logarithms of 2 and 10 and the square root of pi, written with more digits than a
   double holds so that the conversion loses nothing. ISO C's math.h promises no such constants. */
#define LN2 0.69314718055994530942
#define LN10 2.30258509299404568402
#define SQRTPI 1.77245385090551602730

/* NaN and infinity need their own tests: NaN compares unequal to itself, and inf - inf is NaN,
   which would fail the last line. The tolerance is absolute up to magnitude 1 and relative above
   it: with tol 1e-14, want 12 allows an error of 1.2e-13 and want 0.001 allows 1e-14. A tol of 0
   demands equality, though -0.0 still matches 0.0. A NaN result for a finite want fails, because
   the comparison is then false. */
static int same(double got, double want, double tol)
{
    if (isnan(want))
        return isnan(got);
    if (isinf(want))
        return got == want;
    return fabs(got - want) <= tol * (fabs(want) > 1.0 ? fabs(want) : 1.0);
}

/* x only labels the message and plays no part in the comparison. The 17 significant digits are
   enough to tell any two different doubles apart, so a mismatch under tolerance 0 shows up in the
   print. */
static void check(double got, double want, double tol, const char *what, const char *fn,
                  double x, int line)
{
    if (!same(got, want, tol)) {
        printf("line %d: %s of %s at %g: got %.17g, want %.17g\n", line, what, fn, x, got, want);
        failures++;
    }
}

/* A macro rather than a direct call so that __LINE__ is the line of the check itself. Inside the
   UNARY and BINARY wrappers it is the line where those macros are used. */
#define CHECK(got, want, tol, what, fn, x) check((got), (want), (tol), (what), (fn), (x), __LINE__)
/* got and want are expanded a second time in the message when they differ, so arguments must not
   have side effects. The casts make the %d conversions valid for any integer operand. */
#define CHECK_INT(got, want, what) \
    do { \
        if ((got) != (want)) { \
            printf("line %d: %s: got %d, want %d\n", __LINE__, (what), (int)(got), (int)(want)); \
            failures++; \
        } \
    } while (0)

/* ---- one-argument functions: a wrapper per order, and a table ---- */

typedef void (*U0)(double, double *);
/* Each higher order keeps the lower order's outputs and appends one: the value, then fx, then fxx. */
typedef void (*U1)(double, double *, double *);
typedef void (*U2)(double, double *, double *, double *);

/* NAME selects the macro family and f names the wrappers and the messages. In the order 0 wrapper,
   t0 starts at -7 and must still be exactly -7 afterwards, which shows that the value-only macro
   leaves its temporary alone. Order 1 and 2 pass dereferenced pointers, so the macros store
   straight into the caller's variables. */
#define UNARY(NAME, f) \
    static void u0_##f(double x, double *y) \
    { double t0 = -7.0; AD_INTRINSIC_FVAL_##NAME##_D(*y, x, t0); CHECK(t0, -7.0, 0, "t0", #f, x); } \
    static void u1_##f(double x, double *y, double *fx) \
    { AD_INTRINSIC_FIRST_##NAME##_D(*y, x, *fx); } \
    static void u2_##f(double x, double *y, double *fx, double *fxx) \
    { AD_INTRINSIC_SECOND_##NAME##_D(*y, x, *fx, *fxx); }

/* Each use defines three static functions. A function added here also needs a row in unary_fns, or
   its wrappers stay unused and no loop can reach it. */
UNARY(ACOS, acos) UNARY(ACOSH, acosh) UNARY(ASIN, asin) UNARY(ASINH, asinh)
UNARY(ATAN, atan) UNARY(ATANH, atanh) UNARY(CBRT, cbrt) UNARY(CEIL, ceil) UNARY(COS, cos)
UNARY(COSH, cosh) UNARY(EXP, exp) UNARY(FABS, fabs) UNARY(FLOOR, floor)
UNARY(LOG, log) UNARY(LOG10, log10) UNARY(SIN, sin) UNARY(SINH, sinh)
UNARY(SQRT, sqrt) UNARY(TAN, tan) UNARY(TANH, tanh)
UNARY(ERF, erf) UNARY(ERFC, erfc) UNARY(EXP2, exp2) UNARY(EXPM1, expm1)
UNARY(LOG1P, log1p) UNARY(LOG2, log2) UNARY(LOGB, logb) UNARY(NEARBYINT, nearbyint)
UNARY(RINT, rint) UNARY(ROUND, round) UNARY(TRUNC, trunc)

typedef struct UnaryFn {
    /* The key that unary() compares, and the function name in failure messages. */
    const char *name;
    /* The row of PDFun_Partials and the report counter that belong to this function. */
    int code;
    U0 u0;
    U1 u1;
    U2 u2;
    /* The C library function itself; the macros' values are held to it with tolerance 0. */
    double (*ref)(double);
} UnaryFn;

/* One argument supplies the string, the three wrapper names and the bare library function for ref,
   so a row cannot pair wrappers with the wrong reference. Only CODE is given separately and has to
   match by hand. */
#define UFN(f, CODE) { #f, CODE, u0_##f, u1_##f, u2_##f, f }

/* Lookup goes by name, so the order of rows is free; the first row doubles as the fallback of
   unary(). */
static const UnaryFn unary_fns[] = {
    UFN(acos, PDFUN_ACOS), UFN(acosh, PDFUN_ACOSH), UFN(asin, PDFUN_ASIN),
    UFN(asinh, PDFUN_ASINH), UFN(atan, PDFUN_ATAN), UFN(atanh, PDFUN_ATANH),
    UFN(cbrt, PDFUN_CBRT),
    UFN(ceil, PDFUN_CEIL), UFN(cos, PDFUN_COS), UFN(cosh, PDFUN_COSH),
    UFN(exp, PDFUN_EXP), UFN(fabs, PDFUN_FABS), UFN(floor, PDFUN_FLOOR),
    UFN(log, PDFUN_LOG), UFN(log10, PDFUN_LOG10), UFN(sin, PDFUN_SIN),
    UFN(sinh, PDFUN_SINH), UFN(sqrt, PDFUN_SQRT), UFN(tan, PDFUN_TAN),
    UFN(tanh, PDFUN_TANH),
    UFN(erf, PDFUN_ERF), UFN(erfc, PDFUN_ERFC), UFN(exp2, PDFUN_EXP2),
    UFN(expm1, PDFUN_EXPM1), UFN(log1p, PDFUN_LOG1P), UFN(log2, PDFUN_LOG2),
    UFN(logb, PDFUN_LOGB), UFN(nearbyint, PDFUN_NEARBYINT), UFN(rint, PDFUN_RINT),
    UFN(round, PDFUN_ROUND), UFN(trunc, PDFUN_TRUNC),
};

/* An unknown name counts as a failure but still yields a valid row, so callers can use the result
   without a null test and the remaining checks still run. */
static const UnaryFn *unary(const char *name)
{
    size_t k;
    for (k = 0; k < sizeof unary_fns / sizeof unary_fns[0]; k++)
        if (strcmp(unary_fns[k].name, name) == 0)
            return &unary_fns[k];
    printf("no function %s\n", name);
    failures++;
    return &unary_fns[0];
}

/* Analytic partials at a regular point. */
static void regular_unary(void)
{
    /* Expected partials come from closed forms. For cbrt at 8, fx = 1 / (3 * 2 * 2) = 1/12 and fxx
       = -2 / (9 * 32) = -1/144; at -27 the fifth power of the root is -243, so fxx turns positive,
       2/2187. The points must lie farther from a jump or kink than the difference step used below,
       or the differences would straddle it. */
    struct { const char *f; double x, fx, fxx; } c[] = {
        {"acos", 0.5, -1 / sqrt(0.75), -0.5 * pow(0.75, -1.5)},
        {"acosh", 2.0, 1 / sqrt(3.0), -2.0 * pow(3.0, -1.5)},
        {"asin", 0.3, 1 / sqrt(0.91), 0.3 * pow(0.91, -1.5)},
        {"asinh", -0.7, 1 / sqrt(1.49), 0.7 * pow(1.49, -1.5)},
        {"atan", 1.5, 1 / 3.25, -3.0 / (3.25 * 3.25)},
        {"atanh", 0.4, 1 / 0.84, 0.8 / (0.84 * 0.84)},
        {"cbrt", 8.0, 1 / 12.0, -1 / 144.0},
        {"cbrt", -27.0, 1 / 27.0, 2 / 2187.0},
        {"ceil", 2.3, 0, 0},
        {"cos", 0.8, -sin(0.8), -cos(0.8)},
        {"cosh", 0.6, sinh(0.6), cosh(0.6)},
        {"exp", 0.9, exp(0.9), exp(0.9)},
        {"fabs", -1.7, -1, 0},
        {"fabs", 2.0, 1, 0},
        {"floor", -2.6, 0, 0},
        {"log", 3.0, 1 / 3.0, -1 / 9.0},
        {"log10", 2.5, 1 / (2.5 * LN10), -1 / (6.25 * LN10)},
        {"sin", 1.1, cos(1.1), -sin(1.1)},
        {"sinh", -0.4, cosh(-0.4), sinh(-0.4)},
        {"sqrt", 2.25, 1 / 3.0, -0.25 / 3.375},
        {"tan", 0.5, 1 / (cos(0.5) * cos(0.5)), 2 * sin(0.5) / pow(cos(0.5), 3)},
        {"tanh", 0.3, 1 / (cosh(0.3) * cosh(0.3)), -2 * sinh(0.3) / pow(cosh(0.3), 3)},
        {"erf", 0.5, 2 / SQRTPI * exp(-0.25), -2 / SQRTPI * exp(-0.25)},
        {"erfc", -1.0, -2 / SQRTPI * exp(-1.0), -4 / SQRTPI * exp(-1.0)},
        {"exp2", 3.0, 8 * LN2, 8 * LN2 * LN2},
        {"expm1", 1e-3, exp(1e-3), exp(1e-3)},
        {"expm1", -2.0, exp(-2.0), exp(-2.0)},
        {"log1p", 1e-3, 1 / 1.001, -1 / (1.001 * 1.001)},
        {"log1p", -0.5, 2, -4},
        {"log2", 4.0, 1 / (4 * LN2), -1 / (16 * LN2)},
        {"logb", 5.0, 0, 0},
        {"logb", -0.3, 0, 0},
        {"nearbyint", 2.2, 0, 0},
        {"rint", -1.7, 0, 0},
        {"round", 3.0, 0, 0},
        /* continuous at 0: no jump, no report */
        {"trunc", 0.0, 0, 0},
        {"trunc", -2.7, 0, 0},
    };
    size_t k;

    for (k = 0; k < sizeof c / sizeof c[0]; k++) {
        const UnaryFn *u = unary(c[k].f);
        /* The step grows with |x|, so that x + h and x - h keep about the same relative spacing:
           1e-6 at 0.5, but 2.7e-5 at -27. */
        double x = c[k].x, h = 1e-6 * (fabs(x) > 1 ? fabs(x) : 1);
        double y0, y1, y2, fx1, fx2, fxx2, yp, ym, fxp, fxm, dummy;

        u->u0(x, &y0);
        u->u1(x, &y1, &fx1);
        u->u2(x, &y2, &fx2, &fxx2);
        /* Tolerance 0: at each order the macro has to give the very value the library function
           gives, not merely a close one. */
        CHECK(y0, u->ref(x), 0, "value (order 0)", u->name, x);
        CHECK(y1, u->ref(x), 0, "value (order 1)", u->name, x);
        CHECK(y2, u->ref(x), 0, "value (order 2)", u->name, x);
        CHECK(fx1, c[k].fx, 1e-14, "fx (order 1)", u->name, x);
        CHECK(fx2, c[k].fx, 1e-14, "fx (order 2)", u->name, x);
        /* The second partial gets a bound ten times wider than the first, as its formulas pile up
           more rounding. */
        CHECK(fxx2, c[k].fxx, 1e-13, "fxx", u->name, x);

        /* Central differences of the macros' own values and first partials. */
        u->u0(x + h, &yp);
        u->u0(x - h, &ym);
        /* A central difference carries a truncation error of order h squared and a rounding error
           near 1e-16 / 1e-6 = 1e-10, so 1e-6 leaves room for both. It does not depend on the
           closed forms in the table, so a slip made there shows up here. */
        CHECK(fx1, (yp - ym) / (2 * h), 1e-6, "fx against differences", u->name, x);
        u->u1(x + h, &dummy, &fxp);
        u->u1(x - h, &dummy, &fxm);
        /* Differences first partials instead of taking second differences of the values: those
           would divide rounding errors by h squared, 1e-12, and lose about 1e-4, far beyond the
           tolerance. */
        CHECK(fxx2, (fxp - fxm) / (2 * h), 1e-6, "fxx against differences", u->name, x);
    }
}

/* ---- two-argument functions ---- */

#define BINARY(NAME, f) \
    static void b0_##f(double x, double y, double *z) \
    { double t0 = -7.0, t1 = -7.0; AD_INTRINSIC_FVAL_##NAME##_D(*z, x, y, t0, t1); \
      CHECK(t0 + t1, -14.0, 0, "t0, t1", #f, x); } \
    static void b1_##f(double x, double y, double *z, double *d) \
    { AD_INTRINSIC_FIRST_##NAME##_D(*z, x, y, d[0], d[1]); } \
    static void b2_##f(double x, double y, double *z, double *d) \
    { AD_INTRINSIC_SECOND_##NAME##_D(*z, x, y, d[0], d[1], d[2], d[3], d[4]); }

/* On a tie both helpers return y, which equals x, so the reference value does not depend on which
   operand is picked. */
static double max_ref(double x, double y) { return x > y ? x : y; }
static double min_ref(double x, double y) { return x < y ? x : y; }

/* The order 1 wrapper fills only d[0] and d[1]; the order 2 wrapper fills all five, in the order
   fx, fy, fxx, fxy, fyy. */
BINARY(ATAN2, atan2) BINARY(FMOD, fmod) BINARY(MAX, max) BINARY(MIN, min) BINARY(POW, pow)
BINARY(HYPOT, hypot)

typedef void (*B0)(double, double, double *);
/* Orders 1 and 2 share this shape because the partials go into an array. The caller must provide
   two elements for order 1 and five for order 2. */
typedef void (*B12)(double, double, double *, double *);

typedef struct BinaryFn {
    const char *name;
    /* Selects the PDFun_Partials row and the report counter, as in UnaryFn. */
    int code;
    B0 b0;
    B12 b1, b2;
    /* max and min have no C library function of that name, so their rows point to the helpers
       above and the table is spelled out instead of going through a macro like UFN. */
    double (*ref)(double, double);
} BinaryFn;

static const BinaryFn binary_fns[] = {
    {"atan2", PDFUN_ATAN2, b0_atan2, b1_atan2, b2_atan2, atan2},
    {"fmod", PDFUN_FMOD, b0_fmod, b1_fmod, b2_fmod, fmod},
    {"max", PDFUN_MAX, b0_max, b1_max, b2_max, max_ref},
    {"min", PDFUN_MIN, b0_min, b1_min, b2_min, min_ref},
    {"pow", PDFUN_POW, b0_pow, b1_pow, b2_pow, pow},
    {"hypot", PDFUN_HYPOT, b0_hypot, b1_hypot, b2_hypot, hypot},
};

/* Handles an unknown name as unary() does: the failure is counted and the first row stands in. */
static const BinaryFn *binary(const char *name)
{
    size_t k;
    for (k = 0; k < sizeof binary_fns / sizeof binary_fns[0]; k++)
        if (strcmp(binary_fns[k].name, name) == 0)
            return &binary_fns[k];
    printf("no function %s\n", name);
    failures++;
    return &binary_fns[0];
}

/* Checks hand-picked points against worked partials. For fmod, fy is minus the truncated quotient:
   7.5 / 2 = 3.75 gives -3, and -7.5 / 2 gives 3. For hypot at (3, -4) the radius is 5, so fxx =
   16/125 = 0.128, fxy = 12/125 = 0.096 and fyy = 9/125 = 0.072. */
static void regular_binary(void)
{
    /* d: fx, fy, fxx, fxy, fyy */
    struct { const char *f; double x, y, d[5]; int fd; } c[] = {
        {"atan2", 0.6, -1.2, {-1.2 / 1.8, -0.6 / 1.8, 1.44 / 3.24, -1.08 / 3.24, -1.44 / 3.24}, 1},
        {"fmod", 7.5, 2.0, {1, -3, 0, 0, 0}, 1},
        {"fmod", -7.5, 2.0, {1, 3, 0, 0, 0}, 1},
        {"fmod", 7.5, -2.0, {1, 3, 0, 0, 0}, 1},
        {"max", 1.0, 3.0, {0, 1, 0, 0, 0}, 1},
        {"max", 4.0, 3.0, {1, 0, 0, 0, 0}, 1},
        {"min", 1.0, 3.0, {1, 0, 0, 0, 0}, 1},
        {"min", 4.0, 3.0, {0, 1, 0, 0, 0}, 1},
        {"pow", 2.0, 3.0, {12, 8 * LN2, 12, 4 * (1 + 3 * LN2), 8 * LN2 * LN2}, 1},
        {"pow", 0.5, -1.5, {-1.5 * pow(0.5, -2.5), -pow(0.5, -1.5) * LN2, 3.75 * pow(0.5, -3.5),
                            pow(0.5, -2.5) * (1 + 1.5 * LN2), pow(0.5, -1.5) * LN2 * LN2}, 1},
        /* A negative base: log(x) is taken as 0, so nothing flows to y. */
        {"pow", -2.0, 3.0, {12, 0, -12, 4, 0}, 0},
        {"hypot", 3.0, -4.0, {0.6, -0.8, 0.128, 0.096, 0.072}, 1},
    };
    size_t k;
    int j;

    for (k = 0; k < sizeof c / sizeof c[0]; k++) {
        const BinaryFn *b = binary(c[k].f);
        double x = c[k].x, y = c[k].y, h = 1e-6;
        double z0, z1, z2, d1[5], d2[5], zp, zm, dp[5], dm[5];

        b->b0(x, y, &z0);
        b->b1(x, y, &z1, d1);
        b->b2(x, y, &z2, d2);
        CHECK(z0, b->ref(x, y), 0, "value (order 0)", b->name, x);
        CHECK(z1, b->ref(x, y), 0, "value (order 1)", b->name, x);
        CHECK(z2, b->ref(x, y), 0, "value (order 2)", b->name, x);
        /* Only the first two elements are read here, since order 1 leaves the rest of d1 unset. */
        for (j = 0; j < 2; j++)
            CHECK(d1[j], c[k].d[j], 1e-14, "first partial (order 1)", b->name, x);
        for (j = 0; j < 5; j++)
            CHECK(d2[j], c[k].d[j], 1e-13, "partial (order 2)", b->name, x);
        /* fd is 0 for the negative base of pow: moving y from 3 to 3.000001 makes the exponent
           fractional, and pow(-2, 3.000001) is NaN, so no difference in y exists. */
        if (!c[k].fd)
            continue;
        b->b0(x + h, y, &zp);
        b->b0(x - h, y, &zm);
        CHECK(d1[0], (zp - zm) / (2 * h), 1e-6, "fx against differences", b->name, x);
        b->b0(x, y + h, &zp);
        b->b0(x, y - h, &zm);
        CHECK(d1[1], (zp - zm) / (2 * h), 1e-6, "fy against differences", b->name, x);
        /* zp and zm only take the values that b1 must store somewhere; the differences below use
           dp and dm, of which order 1 fills two elements. */
        b->b1(x + h, y, &zp, dp);
        b->b1(x - h, y, &zm, dm);
        CHECK(d2[2], (dp[0] - dm[0]) / (2 * h), 1e-6, "fxx against differences", b->name, x);
        /* The mixed partial is the change of fy as x moves. */
        CHECK(d2[3], (dp[1] - dm[1]) / (2 * h), 1e-6, "fxy against differences", b->name, x);
        b->b1(x, y + h, &zp, dp);
        b->b1(x, y - h, &zm, dm);
        CHECK(d2[4], (dp[1] - dm[1]) / (2 * h), 1e-6, "fyy against differences", b->name, x);
    }
}

/* frexp, ldexp and modf take an int*, an int and a double* second. */
static void regular_pointer_forms(void)
{
    double z, d[5], ip = -1.0;
    int e = -1, i;
    double t0 = 0, t1 = 0;

    /* 12 = 0.75 * 2^4. Between two powers of two the exponent is constant, so the mantissa is x /
       2^4 and its slope is exactly 1/16. */
    AD_INTRINSIC_FIRST_FREXP_D(z, 12.0, &e, d[0], d[1]);
    CHECK(z, 0.75, 0, "value", "frexp", 12.0);
    CHECK_INT(e, 4, "frexp exponent");
    CHECK(d[0], 1.0 / 16, 0, "fx", "frexp", 12.0);
    CHECK(d[1], 0, 0, "fy", "frexp", 12.0);
    /* -3 = -0.75 * 2^2, so the slope is 1/4; the mantissa carries the sign and the slope does not. */
    AD_INTRINSIC_SECOND_FREXP_D(z, -3.0, &e, d[0], d[1], d[2], d[3], d[4]);
    CHECK(z, -0.75, 0, "value", "frexp", -3.0);
    CHECK(d[0], 0.25, 0, "fx", "frexp", -3.0);
    for (i = 1; i < 5; i++)
        CHECK(d[i], 0, 0, "partial", "frexp", -3.0);
    AD_INTRINSIC_FVAL_FREXP_D(z, 12.0, &e, t0, t1);
    CHECK(z, 0.75, 0, "value (order 0)", "frexp", 12.0);

    /* The partial for the integer exponent treats it as a real variable: x * 2^n has the
       n-derivative x * 2^n * ln 2, here 1.5 * 8 * ln 2 = 12 ln 2. */
    AD_INTRINSIC_FIRST_LDEXP_D(z, 1.5, 3, d[0], d[1]);
    CHECK(z, 12, 0, "value", "ldexp", 1.5);
    CHECK(d[0], 8, 0, "fx", "ldexp", 1.5);
    CHECK(d[1], 12 * LN2, 1e-15, "fy", "ldexp", 1.5);
    AD_INTRINSIC_SECOND_LDEXP_D(z, 1.5, 3, d[0], d[1], d[2], d[3], d[4]);
    CHECK(d[2], 0, 0, "fxx", "ldexp", 1.5);
    CHECK(d[3], 8 * LN2, 1e-15, "fxy", "ldexp", 1.5);
    CHECK(d[4], 12 * LN2 * LN2, 1e-15, "fyy", "ldexp", 1.5);
    AD_INTRINSIC_FVAL_LDEXP_D(z, 1.5, -1, t0, t1);
    CHECK(z, 0.75, 0, "value (order 0)", "ldexp", 1.5);

    /* With the integral part fixed at 3, the fraction is x - 3, hence slope 1 and no dependence on
       the second operand. */
    AD_INTRINSIC_FIRST_MODF_D(z, 3.25, &ip, d[0], d[1]);
    CHECK(z, 0.25, 0, "value", "modf", 3.25);
    CHECK(ip, 3, 0, "integral part", "modf", 3.25);
    CHECK(d[0], 1, 0, "fx", "modf", 3.25);
    CHECK(d[1], 0, 0, "fy", "modf", 3.25);
    /* modf truncates toward zero, so the fraction keeps the sign of x: -0.5 stays -0.5 rather than
       becoming 0.5. */
    AD_INTRINSIC_SECOND_MODF_D(z, -0.5, &ip, d[0], d[1], d[2], d[3], d[4]);
    CHECK(z, -0.5, 0, "value", "modf", -0.5);
    CHECK(d[0], 1, 0, "fx", "modf", -0.5);
    for (i = 1; i < 5; i++)
        CHECK(d[i], 0, 0, "partial", "modf", -0.5);
    AD_INTRINSIC_FVAL_MODF_D(z, 2.5, &ip, t0, t1);
    CHECK(z, 0.5, 0, "value (order 0)", "modf", 2.5);
    /* t0 and t1 have been handed to all three order 0 macros above, so this one check covers the
       frexp, ldexp and modf forms. */
    CHECK(t0 + t1, 0, 0, "temporaries", "modf", 2.5);
}

/* ---- sweeps over many regular points ---- */

/* Analytic first and second derivatives, written apart from the macros. */
static void unary_partials(const char *f, double x, double *d, double *dd)
{
    /* Each branch sets *d and *dd; the erf and erfc branches derive *dd from *d, so *d has to be
       assigned first. A name without a branch ends in the final else and gets zero partials, so a
       new smooth function needs its own branch before it can be swept. */
    double s;
/* Relies on a parameter called f in the enclosing function; it stays defined for binary_partials
   and is removed at the end of that function. */
#define IS(n) (strcmp(f, n) == 0)
    if (IS("acos")) { s = 1 - x * x; *d = -1 / sqrt(s); *dd = -x / pow(s, 1.5); }
    else if (IS("acosh")) { s = x * x - 1; *d = 1 / sqrt(s); *dd = -x / pow(s, 1.5); }
    else if (IS("asin")) { s = 1 - x * x; *d = 1 / sqrt(s); *dd = x / pow(s, 1.5); }
    else if (IS("asinh")) { s = 1 + x * x; *d = 1 / sqrt(s); *dd = -x / pow(s, 1.5); }
    else if (IS("atan")) { s = 1 + x * x; *d = 1 / s; *dd = -2 * x / (s * s); }
    else if (IS("atanh")) { s = 1 - x * x; *d = 1 / s; *dd = 2 * x / (s * s); }
    else if (IS("cbrt")) { s = cbrt(x); *d = 1 / (3 * s * s); *dd = -2 / (9 * s * s * x); }
    else if (IS("cos")) { *d = -sin(x); *dd = -cos(x); }
    else if (IS("cosh")) { *d = sinh(x); *dd = cosh(x); }
    else if (IS("exp")) { *d = exp(x); *dd = exp(x); }
    else if (IS("fabs")) { *d = x > 0 ? 1 : -1; *dd = 0; }
    else if (IS("log")) { *d = 1 / x; *dd = -1 / (x * x); }
    else if (IS("log10")) { *d = 1 / (x * LN10); *dd = -1 / (x * x * LN10); }
    else if (IS("sin")) { *d = cos(x); *dd = -sin(x); }
    else if (IS("sinh")) { *d = cosh(x); *dd = sinh(x); }
    else if (IS("sqrt")) { *d = 0.5 / sqrt(x); *dd = -0.25 / (x * sqrt(x)); }
    else if (IS("tan")) { *d = 1 / (cos(x) * cos(x)); *dd = 2 * sin(x) / pow(cos(x), 3); }
    else if (IS("tanh")) { *d = 1 / (cosh(x) * cosh(x)); *dd = -2 * sinh(x) / pow(cosh(x), 3); }
    else if (IS("erf")) { *d = 2 / SQRTPI * exp(-x * x); *dd = -2 * x * *d; }
    else if (IS("erfc")) { *d = -2 / SQRTPI * exp(-x * x); *dd = -2 * x * *d; }
    else if (IS("exp2")) { *d = pow(2, x) * LN2; *dd = pow(2, x) * LN2 * LN2; }
    else if (IS("expm1")) { *d = exp(x); *dd = exp(x); }
    else if (IS("log1p")) { *d = 1 / (1 + x); *dd = -1 / ((1 + x) * (1 + x)); }
    else if (IS("log2")) { *d = 1 / (x * LN2); *dd = -1 / (x * x * LN2); }
    else { *d = 0; *dd = 0; } /* ceil, floor, logb, nearbyint, rint, round, trunc */
}

/* fx, fy, fxx, fxy, fyy */
static void binary_partials(const char *f, double x, double y, double *d)
{
    /* l stands in for log(x) and is 0 for a base that is not positive, the same convention as the
       negative-base row in regular_binary. The pow grid starts at 0.11, so the sweep uses the true
       logarithm. */
    double w = x * x + y * y, l = x > 0 ? log(x) : 0;
    if (IS("atan2")) {
        /* x is the first operand of atan2, the numerator of the angle's tangent, which is why fx
           is y / w and fy is -x / w. */
        d[0] = y / w; d[1] = -x / w;
        d[2] = -2 * x * y / (w * w); d[3] = (x * x - y * y) / (w * w); d[4] = 2 * x * y / (w * w);
    } else if (IS("hypot")) {
        double r = hypot(x, y);
        d[0] = x / r; d[1] = y / r;
        d[2] = y * y / (r * r * r); d[3] = -x * y / (r * r * r); d[4] = x * x / (r * r * r);
    } else if (IS("pow")) {
        d[0] = y * pow(x, y - 1); d[1] = pow(x, y) * l; d[2] = y * (y - 1) * pow(x, y - 2);
        d[3] = pow(x, y - 1) * (1 + y * l); d[4] = pow(x, y) * l * l;
    } else {
        /* fmod, max and min share this branch. Comparisons give 1 or 0, so max yields fx = 1 where
           x is larger and min where x is smaller. Ties would give 0 for both partials, so the grid
           must avoid them. */
        d[0] = IS("fmod") ? 1 : IS("max") ? x > y : x < y;
        d[1] = IS("fmod") ? -trunc(x / y) : IS("max") ? y > x : y < x;
        /* All three are piecewise linear, so the second partials vanish away from their jumps and
           ties. */
        d[2] = d[3] = d[4] = 0;
    }
#undef IS
}

/* Every function at orders 0 to 2 on a grid of its regular points: values
   against the C library, partials against the formulas above and against
   central differences of the macros' own values and first partials. */
static void regular_sweeps(void)
{
    /* Ends are chosen so that neither a grid point nor its difference step touches a singular
       point. From -4.03 to 3.97 the 40 steps are 0.2 wide, so the points pass 0 at -0.03 and 0.17,
       and stay at least 0.03 from integers and half-integers. Changing a range or the number of
       steps means checking this again. */
    static const struct { const char *f; double lo, hi; } ur[] = {
        {"acos", -0.95, 0.95}, {"acosh", 1.05, 6}, {"asin", -0.95, 0.95}, {"asinh", -4, 4},
        {"atan", -4, 4}, {"atanh", -0.95, 0.95}, {"cbrt", -8.1, 7.9}, {"ceil", -4.03, 3.97}, {"cos", -4, 4},
        {"cosh", -3, 3}, {"exp", -3, 3}, {"fabs", -4.03, 3.97}, {"floor", -4.03, 3.97},
        {"log", 0.05, 9}, {"log10", 0.05, 9}, {"sin", -4, 4}, {"sinh", -3, 3},
        {"sqrt", 0.05, 9}, {"tan", -1.4, 1.4}, {"tanh", -3, 3},
        {"erf", -3, 3}, {"erfc", -3, 3}, {"exp2", -3, 3}, {"expm1", -3, 3},
        {"log1p", -0.95, 9}, {"log2", 0.05, 9}, {"logb", -7.93, 7.71},
        {"nearbyint", -4.03, 3.97}, {"rint", -4.03, 3.97}, {"round", -4.03, 3.97},
        {"trunc", -4.03, 3.97},
    };
    /* grids that miss ties, jumps, the origin and the branch cut of atan2 */
    static const struct { const char *f; double xlo, xhi, ylo, yhi; } br[] = {
        {"atan2", -3.1, 2.9, -3.1, 2.9}, {"fmod", -9.13, 9.07, 0.31, 3.05},
        {"fmod", -9.13, 9.07, -3.05, -0.31}, {"max", -3.1, 3, -2.95, 3.05},
        {"min", -3.1, 3, -2.95, 3.05}, {"pow", 0.11, 4, -3.1, 3},
        {"hypot", -3.1, 2.9, -3.1, 2.9},
    };
    const double h = 1e-6;
    size_t k;
    int i, j, c;

    for (k = 0; k < sizeof ur / sizeof ur[0]; k++) {
        const UnaryFn *u = unary(ur[k].f);
        for (i = 0; i <= 40; i++) {
            /* The multiplication by i happens in double before the division, so there is no
               integer division, and i = 40 reaches hi up to rounding. */
            double x = ur[k].lo + (ur[k].hi - ur[k].lo) * i / 40, hx = h * (fabs(x) > 1 ? fabs(x) : 1);
            double y, fx, fxx, d, dd, yp, ym, fxp, fxm;
            unary_partials(u->name, x, &d, &dd);
            u->u1(x, &y, &fx);
            CHECK(y, u->ref(x), 0, "value (order 1)", u->name, x);
            /* The bounds here are ten times those of regular_unary: the grids run nearer to
               singular ends, such as asin at 0.95, where 1 - x * x loses digits to cancellation. */
            CHECK(fx, d, 1e-13, "fx (order 1)", u->name, x);
            u->u2(x, &y, &fx, &fxx);
            CHECK(y, u->ref(x), 0, "value (order 2)", u->name, x);
            CHECK(fx, d, 1e-13, "fx (order 2)", u->name, x);
            CHECK(fxx, dd, 1e-12, "fxx", u->name, x);
            u->u0(x + hx, &yp);
            u->u0(x - hx, &ym);
            CHECK(fx, (yp - ym) / (2 * hx), 1e-6, "fx against differences", u->name, x);
            /* yp and ym have served their purpose by now and are reused as a place for the values;
               only the first partials matter here. */
            u->u1(x + hx, &yp, &fxp);
            u->u1(x - hx, &ym, &fxm);
            CHECK(fxx, (fxp - fxm) / (2 * hx), 1e-6, "fxx against differences", u->name, x);
        }
    }

    /* Each row gives 13 by 13 points. fmod has two rows, one for each sign of y, so that no grid
       crosses y = 0. */
    for (k = 0; k < sizeof br / sizeof br[0]; k++) {
        const BinaryFn *b = binary(br[k].f);
        for (i = 0; i <= 12; i++) {
            for (j = 0; j <= 12; j++) {
                /* x and y use separate bounds so that ties do not fall on the grid: for max and
                   min, x moves in steps of 6.1 / 12 and y in steps of 0.5, and the closest they
                   come is 0.05, at 3 and 3.05. */
                double x = br[k].xlo + (br[k].xhi - br[k].xlo) * i / 12;
                double y = br[k].ylo + (br[k].yhi - br[k].ylo) * j / 12;
                double z, d1[5], d2[5], a[5], zp, zm, p[5], m[5];
                binary_partials(b->name, x, y, a);
                b->b1(x, y, &z, d1);
                CHECK(z, b->ref(x, y), 0, "value (order 1)", b->name, x);
                b->b2(x, y, &z, d2);
                CHECK(z, b->ref(x, y), 0, "value (order 2)", b->name, x);
                for (c = 0; c < 2; c++)
                    CHECK(d1[c], a[c], 1e-13, "first partial (order 1)", b->name, y);
                for (c = 0; c < 5; c++)
                    CHECK(d2[c], a[c], 1e-12, "partial (order 2)", b->name, y);
                b->b0(x + h, y, &zp);
                b->b0(x - h, y, &zm);
                CHECK(d1[0], (zp - zm) / (2 * h), 1e-6, "fx against differences", b->name, y);
                b->b0(x, y + h, &zp);
                b->b0(x, y - h, &zm);
                CHECK(d1[1], (zp - zm) / (2 * h), 1e-6, "fy against differences", b->name, y);
                /* z is overwritten from here on, which is fine because both value checks on it are
                   done. */
                b->b1(x + h, y, &z, p);
                b->b1(x - h, y, &z, m);
                CHECK(d2[2], (p[0] - m[0]) / (2 * h), 1e-6, "fxx against differences", b->name, y);
                CHECK(d2[3], (p[1] - m[1]) / (2 * h), 1e-6, "fxy against differences", b->name, y);
                b->b1(x, y + h, &z, p);
                b->b1(x, y - h, &z, m);
                /* The single mixed partial d[3] is tested from both sides: above as the change of
                   fy in x, here as the change of fx in y. Agreement of both confirms the symmetry. */
                CHECK(d2[3], (p[0] - m[0]) / (2 * h), 1e-6, "fyx against differences", b->name, y);
                CHECK(d2[4], (p[1] - m[1]) / (2 * h), 1e-6, "fyy against differences", b->name, y);
            }
        }
    }

    /* The forms with an int, int* or double* second operand, in x. */
    for (i = 0; i <= 40; i++) {
        /* x moves in steps of 0.4475 and n cycles through -3 to 3, so ldexp sees negative, zero
           and positive exponents with varied operands. fp and fm are only the temporaries that the
           order 0 macros ask for. */
        double x = -8.93 + 17.9 * i / 40, z, zp, zm, d[5], ip, fp, fm;
        int e, n = i % 7 - 3;
        AD_INTRINSIC_SECOND_FREXP_D(z, x, &e, d[0], d[1], d[2], d[3], d[4]);
        /* Uses the exponent just stored by the macro, so it has to come before the order 0 calls
           below, which write e again. Powers of two are exact in a double, hence tolerance 0. */
        CHECK(d[0], 1 / ldexp(1.0, e), 0, "fx", "frexp", x);
        CHECK(d[1] + d[2] + d[3] + d[4], 0, 0, "other partials", "frexp", x);
        AD_INTRINSIC_FVAL_FREXP_D(zp, x + h, &e, fp, fm);
        AD_INTRINSIC_FVAL_FREXP_D(zm, x - h, &e, fp, fm);
        CHECK(d[0], (zp - zm) / (2 * h), 1e-6, "fx against differences", "frexp", x);

        AD_INTRINSIC_SECOND_LDEXP_D(z, x, n, d[0], d[1], d[2], d[3], d[4]);
        /* Multiplying by a power of two changes only the exponent at these magnitudes, so no
           rounding tolerance is needed. */
        CHECK(z, x * pow(2, n), 0, "value", "ldexp", x);
        CHECK(d[0], pow(2, n), 0, "fx", "ldexp", x);
        CHECK(d[1], x * pow(2, n) * LN2, 1e-15, "fy", "ldexp", x);
        CHECK(d[2], 0, 0, "fxx", "ldexp", x);
        CHECK(d[3], pow(2, n) * LN2, 1e-15, "fxy", "ldexp", x);
        CHECK(d[4], x * pow(2, n) * LN2 * LN2, 1e-15, "fyy", "ldexp", x);
        /* the exponent as a real variable: x 2^y around y = n */
        CHECK(d[1], (x * pow(2, n + h) - x * pow(2, n - h)) / (2 * h), 1e-6,
              "fy against differences", "ldexp", x);

        AD_INTRINSIC_SECOND_MODF_D(z, x, &ip, d[0], d[1], d[2], d[3], d[4]);
        /* The fraction and the integral part must add up to x again, which tests both outputs of
           modf at once. */
        CHECK(z + ip, x, 1e-15, "value", "modf", x);
        CHECK(d[0], 1, 0, "fx", "modf", x);
        CHECK(d[1] + d[2] + d[3] + d[4], 0, 0, "other partials", "modf", x);
        AD_INTRINSIC_FVAL_MODF_D(zp, x + h, &ip, fp, fm);
        AD_INTRINSIC_FVAL_MODF_D(zm, x - h, &ip, fp, fm);
        CHECK(d[0], (zp - zm) / (2 * h), 1e-6, "fx against differences", "modf", x);
    }
}

/* Order 0 as the translator writes it: the temporaries exist only for the
   macro, which leaves them alone (a warning here fails the strict build). */
static double order0_as_generated(double x)
{
    double y, adji_0, adji_1;
    AD_INTRINSIC_FVAL_SIN_D(y, x, adji_0);
    /* y is both the target and the base, so the macro has to take the sine before it stores the
       square. main compares the result exactly with sin(0.5) * sin(0.5). */
    AD_INTRINSIC_FVAL_POW_D(y, y, 2.0, adji_0, adji_1);
    return y;
}

/* ---- exceptional points ---- */

/* Reports expected after n handler calls in the current mode. */
static int reports_per_mode(int n) { return PDFun_Mode == 2 ? n : 0; }

/* Gives each table cell its own number: code 0, column 0 is 100 and code 2, column 3 is 303.
   Columns stay below 5, so no two cells collide, and a partial taken from the wrong row or column
   is noticed. The smallest value is 100, above all finite regular partials in the exceptional
   cases. */
static double table_value(int code, int col) { return 100.0 * (code + 1) + col; }

/* Columns that the handler replaces, bit c for column c, at order 1 and 2. */
#define CX 1u
/* The bit positions must follow the column order fx, fy, fxx, fxy, fyy, because exceptional_binary
   tests them as 1u << j against element j. */
#define CY 2u
#define CXX 4u
#define CXY 8u
#define CYY 16u

/* Needs PDFun_Partials filled from table_value beforehand, as main does; with the default table
   the masked columns would not match. It runs in mode 2 and again in mode 1. */
static void exceptional_unary(void)
{
    /* first marks what is replaced at order 1 and still at order 2; second marks what order 2
       adds. Zero masks, as for log, mean that the handler leaves the regular formulas in place: at
       -2 the value is NaN, yet fx = 1 / x = -0.5 and fxx = -0.25. For ceil only fx is replaced, so
       fxx stays 0. */
    struct { const char *f; double x; unsigned first, second; double fx, fxx; } c[] = {
        /* fx and fxx are the regular values where the handler leaves them */
        {"acos", 1.0, CX, CXX, 0, 0},
        {"acos", -1.0, CX, CXX, 0, 0},
        {"acos", 1.5, CX, CXX, 0, 0},
        {"acosh", 1.0, CX, CXX, 0, 0},
        {"asin", -1.0, CX, CXX, 0, 0},
        {"atanh", 1.0, 0, 0, INFINITY, INFINITY},
        {"cbrt", 0.0, CX, CXX, 0, 0},
        {"cbrt", -0.0, CX, CXX, 0, 0},
        {"ceil", 3.0, CX, 0, 0, 0},
        {"fabs", 0.0, CX, 0, 0, 0},
        {"floor", -2.0, CX, 0, 0, 0},
        {"log", 0.0, 0, 0, INFINITY, -INFINITY},
        {"log", -2.0, 0, 0, -0.5, -0.25},
        {"log10", 0.0, 0, 0, INFINITY, -INFINITY},
        {"sqrt", 0.0, CX, CXX, 0, 0},
        {"sqrt", -4.0, CX, CXX, 0, 0},
        {"log1p", -1.0, 0, 0, INFINITY, -INFINITY},
        {"log1p", -3.0, 0, 0, -0.5, -0.25},
        {"log2", 0.0, 0, 0, INFINITY, -INFINITY},
        {"log2", -2.0, 0, 0, -0.5 / LN2, -0.25 / LN2},
        /* the steps jump: logb at 0 and the powers of two, trunc at the
           nonzero integers, the others at the half-integers */
        {"logb", 0.0, CX, 0, 0, 0},
        {"logb", 4.0, CX, 0, 0, 0},
        {"logb", -0.5, CX, 0, 0, 0},
        {"nearbyint", 2.5, CX, 0, 0, 0},
        {"rint", -0.5, CX, 0, 0, 0},
        {"round", 1.5, CX, 0, 0, 0},
        {"trunc", -3.0, CX, 0, 0, 0},
    };
    size_t k;

    for (k = 0; k < sizeof c / sizeof c[0]; k++) {
        const UnaryFn *u = unary(c[k].f);
        double x = c[k].x, y, fx, fxx;
        /* Counts build up over the run and several rows share a function, so only the increase
           during this row can be compared. */
        int before = PDFun_ReportCount(u->code);

        u->u1(x, &y, &fx);
        CHECK(y, u->ref(x), 0, "value (order 1)", u->name, x);
        CHECK(fx, (c[k].first & CX) ? table_value(u->code, 0) : c[k].fx, 0,
              "fx (order 1)", u->name, x);
        u->u2(x, &y, &fx, &fxx);
        CHECK(fx, (c[k].first & CX) ? table_value(u->code, 0) : c[k].fx, 0,
              "fx (order 2)", u->name, x);
        CHECK(fxx, (c[k].second & CXX) ? table_value(u->code, 2) : c[k].fxx, 0,
              "fxx (order 2)", u->name, x);
        u->u0(x, &y);
        CHECK(y, u->ref(x), 0, "value (order 0)", u->name, x);
        /* Three macro calls were made, at orders 1, 2 and 0, with one report due from each: 3 in
           mode 2, 0 in mode 1. Order 0 counts too, although it has no partials to replace. */
        CHECK_INT(PDFun_ReportCount(u->code) - before, reports_per_mode(3), c[k].f);
    }
}

static void exceptional_binary(void)
{
    /* d holds the regular values for columns that neither mask covers. At atan2(0, 0) the handler
       replaces nothing, so the 0/0 of the formulas stays visible as NaN. For a tie of max, first
       covers fx and fy, while the three second partials remain 0. */
    struct { const char *f; double x, y; unsigned first, second; double d[5]; } c[] = {
        {"atan2", 0.0, 0.0, 0, 0, {NAN, NAN, NAN, NAN, NAN}},
        /* fmod's x-partial is 1 on both sides of a jump */
        {"fmod", 6.0, 2.0, CY, 0, {1, 0, 0, 0, 0}},
        {"fmod", -6.0, 2.0, CY, 0, {1, 0, 0, 0, 0}},
        {"fmod", 1.0, 0.0, CY, 0, {1, 0, 0, 0, 0}},
        {"max", 2.0, 2.0, CX | CY, 0, {0, 0, 0, 0, 0}},
        {"min", -1.0, -1.0, CX | CY, 0, {0, 0, 0, 0, 0}},
        /* base 0 with an exponent below 1: x^y has no finite x-partial */
        {"pow", 0.0, 0.5, CX | CY, CXX | CXY | CYY, {0, 0, 0, 0, 0}},
        {"pow", 0.0, 0.0, CX | CY, CXX | CXY | CYY, {0, 0, 0, 0, 0}},
        {"pow", -0.0, -1.0, CX | CY, CXX | CXY | CYY, {0, 0, 0, 0, 0}},
        /* hypot is kinked at the origin, as fabs is at 0 */
        {"hypot", 0.0, -0.0, CX | CY, CXX | CXY | CYY, {0, 0, 0, 0, 0}},
    };
    size_t k;
    int j;

    for (k = 0; k < sizeof c / sizeof c[0]; k++) {
        const BinaryFn *b = binary(c[k].f);
        double x = c[k].x, y = c[k].y, z, d[5];
        int before = PDFun_ReportCount(b->code);
        unsigned written;

        b->b1(x, y, &z, d);
        CHECK(z, b->ref(x, y), 0, "value (order 1)", b->name, x);
        for (j = 0; j < 2; j++)
            CHECK(d[j], (c[k].first & (1u << j)) ? table_value(b->code, j) : c[k].d[j], 0,
                  "first partial (order 1)", b->name, x);
        b->b2(x, y, &z, d);
        /* Order 2 replaces the order 1 columns as well, so the expected set is the union of both
           masks: for pow at base 0 that makes all five. */
        written = c[k].first | c[k].second;
        for (j = 0; j < 5; j++)
            CHECK(d[j], (written & (1u << j)) ? table_value(b->code, j) : c[k].d[j], 0,
                  "partial (order 2)", b->name, x);
        b->b0(x, y, &z);
        CHECK(z, b->ref(x, y), 0, "value (order 0)", b->name, x);
        /* The three calls above are again one per order, so the same count applies as in
           exceptional_unary. */
        CHECK_INT(PDFun_ReportCount(b->code) - before, reports_per_mode(3), c[k].f);
    }
}

/* At base 0 pow is regular in x where its exponent makes the regular
   partials finite: x^1 has slope 1 and x^2 curvature 2 there, which no
   single table value could give for every exponent.  Only where the order
   asked for needs more does the handler take over. */
static void pow_at_base_zero(void)
{
    /* order is the highest derivative requested. An exponent of 1.5 is regular at order 1, since
       1.5 * 0^0.5 = 0; at order 2 the exponent 2 gives 2 * 1 * 0^0 = 2, and 3 gives 6 * 0 = 0. */
    struct { double y; int order; double d[5]; } regular[] = {
        {1.0, 1, {1, 0, 0, 0, 0}},
        {1.5, 1, {0, 0, 0, 0, 0}},
        {2.0, 1, {0, 0, 0, 0, 0}},
        {2.0, 2, {0, 0, 2, 0, 0}},
        {3.0, 2, {0, 0, 0, 0, 0}},
    };
    /* The same exponents that pass at order 1 fail at order 2: for 1.5 the curvature would be 0.75
       * 0^-0.5, which is infinite, and for 1 it would be 0 * 0^-1, which is NaN in floating point. */
    double exceptional_at_order_2[] = {1.0, 1.5};
    int before = PDFun_ReportCount(PDFUN_POW);
    size_t k;
    int j;

    for (k = 0; k < sizeof regular / sizeof regular[0]; k++) {
        double y = regular[k].y, z, d[5];
        if (regular[k].order == 1)
            AD_INTRINSIC_FIRST_POW_D(z, 0.0, y, d[0], d[1]);
        else
            AD_INTRINSIC_SECOND_POW_D(z, 0.0, y, d[0], d[1], d[2], d[3], d[4]);
        CHECK(z, 0, 0, "value at base 0", "pow", y);
        for (j = 0; j < (regular[k].order == 1 ? 2 : 5); j++)
            CHECK(d[j], regular[k].d[j], 0, "regular partial at base 0", "pow", y);
        /* The value-only form must not report at these points either. It runs after the partials
           are checked, as d[0] and d[1] now serve as its temporaries. */
        AD_INTRINSIC_FVAL_POW_D(z, 0.0, y, d[0], d[1]);
    }
    CHECK_INT(PDFun_ReportCount(PDFUN_POW) - before, 0, "pow reports at regular points of base 0");

    for (k = 0; k < 2; k++) {
        double y = exceptional_at_order_2[k], z, d[5];
        AD_INTRINSIC_SECOND_POW_D(z, 0.0, y, d[0], d[1], d[2], d[3], d[4]);
        CHECK(z, 0, 0, "value at base 0", "pow", y);
        /* Even the columns that would be finite come from the table: once the handler takes over
           at order 2, it replaces the whole row. */
        for (j = 0; j < 5; j++)
            CHECK(d[j], table_value(PDFUN_POW, j), 0, "partial (order 2) at base 0", "pow", y);
    }
    /* Still measured from the count at the start; the regular calls added nothing, so only the two
       calls in this loop remain. */
    CHECK_INT(PDFun_ReportCount(PDFUN_POW) - before, reports_per_mode(2), "pow reports at base 0");
}

/* The expected counts here are plain numbers that hold only in mode 2, so main does not call this
   function in the mode 1 pass. It also needs the table filled from table_value. */
static void exceptional_pointer_forms(void)
{
    double z, d[5], ip;
    int e, i;
    int frexp_before = PDFun_ReportCount(PDFUN_FREXP);
    int modf_before = PDFun_ReportCount(PDFUN_MODF);

    /* frexp jumps at the powers of two and at 0; its handler only reports */
    AD_INTRINSIC_FIRST_FREXP_D(z, 8.0, &e, d[0], d[1]);
    /* 8 is written as 0.5 * 2^4. The slope is the one on the side of larger x, 1/16, and it stays
       because the handler replaces no partial. */
    CHECK(z, 0.5, 0, "value", "frexp", 8.0);
    CHECK(d[0], 1.0 / 16, 0, "fx", "frexp", 8.0);
    AD_INTRINSIC_SECOND_FREXP_D(z, 0.0, &e, d[0], d[1], d[2], d[3], d[4]);
    /* frexp gives 0 an exponent of 0, so the slope formula yields 2^0 = 1. */
    CHECK(d[0], 1, 0, "fx", "frexp", 0.0);
    CHECK_INT(PDFun_ReportCount(PDFUN_FREXP) - frexp_before, 2, "frexp reports");

    /* modf jumps at the nonzero integers; its handler replaces every partial */
    AD_INTRINSIC_SECOND_MODF_D(z, 3.0, &ip, d[0], d[1], d[2], d[3], d[4]);
    CHECK(z, 0, 0, "value", "modf", 3.0);
    CHECK(ip, 3, 0, "integral part", "modf", 3.0);
    for (i = 0; i < 5; i++)
        CHECK(d[i], table_value(PDFUN_MODF, i), 0, "partial", "modf", 3.0);
    AD_INTRINSIC_FIRST_MODF_D(z, 0.0, &ip, d[0], d[1]);  /* continuous at 0 */
    CHECK(d[0], 1, 0, "fx", "modf", 0.0);
    /* One report for 3.0 and none for 0.0, where the truncated part is 0 on both sides. */
    CHECK_INT(PDFun_ReportCount(PDFUN_MODF) - modf_before, 1, "modf reports");
}

/* ---- operands that alias the target or have side effects ---- */

static void aliasing_and_side_effects(void)
{
    double x = 0.7, fx, fxx, a = 2.0, b = 3.0, d[5];
    double arr[4] = {0.25, 0.5, 2.0, 3.0}, out[2] = {0, 0}, fxs[2] = {0, 0};
    float yf, ff = 9.0f;
    int i = 0, j = 0, k = 0, e;

    /* The operand has to be saved before the target is stored; otherwise fx would be cos(sin(0.7))
       instead of cos(0.7). */
    AD_INTRINSIC_FIRST_SIN_D(x, x, fx);
    CHECK(x, sin(0.7), 0, "value when the target is the operand", "sin", 0.7);
    CHECK(fx, cos(0.7), 0, "fx when the target is the operand", "sin", 0.7);

    /* The call above overwrote x, so it is set again. */
    x = 0.7;
    AD_INTRINSIC_SECOND_EXP_D(x, x, fx, fxx);
    CHECK(x, exp(0.7), 0, "value when the target is the operand", "exp", 0.7);
    CHECK(fxx, exp(0.7), 0, "fxx when the target is the operand", "exp", 0.7);

    AD_INTRINSIC_SECOND_POW_D(a, a, b, d[0], d[1], d[2], d[3], d[4]);
    CHECK(a, 8, 0, "value when the target is the first operand", "pow", 2);
    /* 3 * 2^2 = 12 from the original base. Reading a after the store would give 3 * 8^2 = 192. */
    CHECK(d[0], 12, 0, "fx when the target is the first operand", "pow", 2);
    CHECK(d[4], 8 * LN2 * LN2, 1e-15, "fyy when the target is the first operand", "pow", 2);

    /* a holds 8 after the previous call and must be 2 again; b is still 3, as it was only read. */
    a = 2.0;
    AD_INTRINSIC_FIRST_POW_D(b, a, b, d[0], d[1]);
    CHECK(b, 8, 0, "value when the target is the second operand", "pow", 2);
    CHECK(d[1], 8 * LN2, 1e-15, "fy when the target is the second operand", "pow", 2);

    /* Every operand, the target and each partial are evaluated once. */
    AD_INTRINSIC_FIRST_SQRT_D(out[j++], arr[i++], fxs[k++]);
    /* The increments are the test: an operand that the macro expands twice would leave its index
       at 2. */
    CHECK_INT(i, 1, "operand evaluations");
    CHECK_INT(j, 1, "target evaluations");
    CHECK_INT(k, 1, "partial evaluations");
    CHECK(out[0], 0.5, 0, "value with side effects", "sqrt", 0.25);
    /* The derivative is 0.5 / sqrt(0.25) = 1, computed from arr[0] alone. */
    CHECK(fxs[0], 1.0, 0, "fx with side effects", "sqrt", 0.25);

    i = 1;
    AD_INTRINSIC_SECOND_ATAN2_D(x, arr[i++], arr[i++], d[0], d[1], d[2], d[3], d[4]);
    CHECK_INT(i, 3, "operand evaluations (two operands)");
    /* With i starting at 1 the operands are 0.5 and 2.0. The expected value also fixes the order
       of evaluation: the first operand must be read before the second, or the two would be
       swapped. */
    CHECK(x, atan2(0.5, 2.0), 0, "value with side effects", "atan2", 0.5);

    AD_INTRINSIC_FIRST_FREXP_D(x, arr[i++], &e, d[0], d[1]);
    CHECK_INT(i, 4, "operand evaluations (frexp)");
    /* The operand is arr[3] = 3, which is 0.75 * 2^2. */
    CHECK(x, 0.75, 0, "value with side effects", "frexp", 3.0);

    /* float targets and operands, and use as a single statement */
    if (ff > 0)
        AD_INTRINSIC_FIRST_SQRT_D(yf, ff, fx);
    else
        AD_INTRINSIC_FVAL_SQRT_D(yf, ff, fx);
    /* 9 and 3 are exact in float, so the narrow target loses nothing. fx is a double and is held
       to 1/6 at full precision, which would fail if the derivative went through float. */
    CHECK(yf, 3, 0, "float value", "sqrt", 9);
    CHECK(fx, 1.0 / 6, 0, "fx of a float operand", "sqrt", 9);

    /* No result is checked here; the two macros only have to compile and run as statements. */
    AD_INTRINSIC_SETUP_CODE("aliasing_and_side_effects");
    AD_FUNC_ENTER("aliasing_and_side_effects");
}

/* The order of the phases carries meaning: defaults before anything changes them, regular points
   in mode 2 so that a stray handler call would be counted, then the exceptional points with a
   marked table in modes 2 and 1. */
int main(void)
{
    int code, col;

    /* The support's own defaults: no reports, ties of max and min split. */
    CHECK_INT(PDFun_Mode, 0, "default mode");
    CHECK(PDFun_Partials[PDFUN_MAX][0], 0.5, 0, "default tie partial", "max", 0);
    {
        /* Has to run before the table is overwritten below, since it relies on the default row of
           0.5 and 0.5: the partials at the tie then add up to 1. */
        double z, fx, fy;
        AD_INTRINSIC_FIRST_MAX_D(z, 1.5, 1.5, fx, fy);
        CHECK(z, 1.5, 0, "value at a tie", "max", 1.5);
        CHECK(fx + fy, 1, 0, "partials at a tie by default", "max", 1.5);
    }
    /* The tie just evaluated is an exceptional point, so this shows that mode 0 leaves the count
       alone. The argument -1 asks for the total over all codes. */
    CHECK_INT(PDFun_ReportCount(-1), 0, "reports in mode 0");

    /* Regular points never reach a handler, whatever the mode. */
    PDFun_Mode = 2;
    regular_unary();
    regular_binary();
    regular_pointer_forms();
    regular_sweeps();
    aliasing_and_side_effects();
    CHECK(order0_as_generated(0.5), sin(0.5) * sin(0.5), 0, "value (order 0)", "sin, pow", 0.5);
    /* A total above 0 means that one of the regular points above was taken for an exceptional one. */
    CHECK_INT(PDFun_ReportCount(-1), 0, "reports at regular points");

    /* Replaces every row, including the defaults of max, min and modf, so nothing below may count
       on those defaults. */
    for (code = 0; code < PDFUN_NCODES; code++)
        for (col = 0; col < 5; col++)
            PDFun_Partials[code][col] = table_value(code, col);
    exceptional_unary();
    exceptional_binary();
    exceptional_pointer_forms();
    pow_at_base_zero();

    /* Mode 1: the handlers still hand out their values, but report nothing. */
    PDFun_ResetReports();
    PDFun_Mode = 1;
    exceptional_unary();
    exceptional_binary();
    pow_at_base_zero();
    /* The counts were cleared before the switch to mode 1; without that, the reports of the mode 2
       pass would still be in this total. */
    CHECK_INT(PDFun_ReportCount(-1), 0, "reports in mode 1");

    /* All failures have been printed by now; the summary gives their number, and status 1 tells
       the calling process. */
    if (failures) {
        printf("%d check(s) failed\n", failures);
        return 1;
    }
    printf("all checks passed\n");
    return 0;
}
