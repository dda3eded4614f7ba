/* Intrinsic-derivative support for generated code.
 *
 * Generated code calls one macro per intrinsic call statement:
 *   one argument:  AD_INTRINSIC_FVAL_<F>_D(y, x, t0)
 *                  AD_INTRINSIC_FIRST_<F>_D(y, x, fx)
 *                  AD_INTRINSIC_SECOND_<F>_D(y, x, fx, fxx)
 *   two arguments: AD_INTRINSIC_FVAL_<F>_D(z, x, y, t0, t1)
 *                  AD_INTRINSIC_FIRST_<F>_D(z, x, y, fx, fy)
 *                  AD_INTRINSIC_SECOND_<F>_D(z, x, y, fx, fy, fxx, fxy, fyy)
 * Each sets the target to F of the operands and the partial outputs to the
 * partial derivatives there.  Operands are evaluated once, before anything is
 * written, so the target may be an operand (x = sin(x)).  At an exceptional
 * point the regular partials are computed first and then handed to the
 * function's handler pdfun_<f>, which may replace some of them with the
 * values of PDFun_Partials and report the event.  At order 0 the temporaries
 * are left alone (though counted as used, so that generated code that
 * declares them only for the macro compiles without warnings); the handler
 * is still called, so the event is reported.
 *
 * The second operand of frexp is an int* and that of modf a double*; their
 * partials with respect to it are 0.  ldexp's partial with respect to its
 * exponent is that of x * 2^y.  pow's partials with respect to the exponent
 * take log(x) as 0 for a negative base, where it is undefined.
 */
#ifndef PDFUNLIB_H
#define PDFUNLIB_H

#include <math.h>

#include "pdfun_handlers.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reports counted by reportonce_accumulate for one handler code, or for all
   codes with a code of -1; and their reset. */
int PDFun_ReportCount(int code);
void PDFun_ResetReports(void);

#ifdef __cplusplus
}
#endif

#ifndef AD_INTRINSIC_SETUP_CODE
#define AD_INTRINSIC_SETUP_CODE(name) ((void)0)
#endif
#ifndef AD_FUNC_ENTER
#define AD_FUNC_ENTER(name) ((void)0)
#endif

/* Building blocks.  Inside them ad_pdf_x and ad_pdf_y are the operands,
   ad_pdf_v the value, ad_pdf_w an auxiliary value computed after it (W), and
   ad_pdf_fx ... the partials, each available to the ones after it.  EXC is
   the test for an exceptional point; H the handler. */
#define AD_PDF_LN2_ 0.69314718055994530942
#define AD_PDF_LN10_ 2.30258509299404568402
#define AD_PDF_2_SQRTPI_ 1.12837916709551257390

#define AD_PDF_U0_(y, x, t0, H, VAL, EXC)  \
    do {                                   \
        double ad_pdf_x = (x);             \
        (void)sizeof(t0);                  \
        double ad_pdf_v = (VAL);           \
        if (EXC) {                         \
            double ad_pdf_fx = 0.0;        \
            H(0, __LINE__, 0, &ad_pdf_fx); \
        }                                  \
        (y) = ad_pdf_v;                    \
    } while (0)

#define AD_PDF_U1_(y, x, fx, H, VAL, W, DX, EXC) \
    do {                                         \
        double ad_pdf_x = (x);                   \
        double ad_pdf_v = (VAL);                 \
        double ad_pdf_w = (W);                   \
        double ad_pdf_fx = (DX);                 \
        (void)ad_pdf_w;                          \
        if (EXC) H(1, __LINE__, 0, &ad_pdf_fx);  \
        (fx) = ad_pdf_fx;                        \
        (y) = ad_pdf_v;                          \
    } while (0)

#define AD_PDF_U2_(y, x, fx, fxx, H, VAL, W, DX, DXX, EXC)   \
    do {                                                     \
        double ad_pdf_x = (x);                               \
        double ad_pdf_v = (VAL);                             \
        double ad_pdf_w = (W);                               \
        double ad_pdf_fx = (DX);                             \
        double ad_pdf_fxx = (DXX);                           \
        (void)ad_pdf_w;                                      \
        if (EXC) H(2, __LINE__, 0, &ad_pdf_fx, &ad_pdf_fxx); \
        (fx) = ad_pdf_fx;                                    \
        (fxx) = ad_pdf_fxx;                                  \
        (y) = ad_pdf_v;                                      \
    } while (0)

#define AD_PDF_B0_(z, x, y, t0, t1, YT, H, VAL, EXC)   \
    do {                                               \
        double ad_pdf_x = (x);                         \
        YT ad_pdf_y = (y);                             \
        (void)sizeof(t0);                              \
        (void)sizeof(t1);                              \
        double ad_pdf_v = (VAL);                       \
        if (EXC) {                                     \
            double ad_pdf_fx = 0.0, ad_pdf_fy = 0.0;   \
            H(0, __LINE__, 0, &ad_pdf_fx, &ad_pdf_fy); \
        }                                              \
        (z) = ad_pdf_v;                                \
    } while (0)

/* The partials in y are marked read: where y is an int or a pointer (ldexp,
   frexp, modf) generated code never reads them, and the temporaries that
   hold them would draw "set but not used". */
#define AD_PDF_B1_(z, x, y, fx, fy, YT, H, VAL, W, DX, DY, EXC) \
    do {                                                        \
        double ad_pdf_x = (x);                                  \
        YT ad_pdf_y = (y);                                      \
        double ad_pdf_v = (VAL);                                \
        double ad_pdf_w = (W);                                  \
        double ad_pdf_fx = (DX);                                \
        double ad_pdf_fy = (DY);                                \
        (void)ad_pdf_w;                                         \
        if (EXC) H(1, __LINE__, 0, &ad_pdf_fx, &ad_pdf_fy);     \
        (fx) = ad_pdf_fx;                                       \
        (fy) = ad_pdf_fy;                                       \
        (void)(fy);                                             \
        (z) = ad_pdf_v;                                         \
    } while (0)

#define AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, YT, H, VAL, W, DX, DY, DXX, DXY, DYY, EXC)      \
    do {                                                                                           \
        double ad_pdf_x = (x);                                                                     \
        YT ad_pdf_y = (y);                                                                         \
        double ad_pdf_v = (VAL);                                                                   \
        double ad_pdf_w = (W);                                                                     \
        double ad_pdf_fx = (DX);                                                                   \
        double ad_pdf_fy = (DY);                                                                   \
        double ad_pdf_fxx = (DXX);                                                                 \
        double ad_pdf_fxy = (DXY);                                                                 \
        double ad_pdf_fyy = (DYY);                                                                 \
        (void)ad_pdf_w;                                                                            \
        if (EXC) H(2, __LINE__, 0, &ad_pdf_fx, &ad_pdf_fy, &ad_pdf_fxx, &ad_pdf_fxy, &ad_pdf_fyy); \
        (fx) = ad_pdf_fx;                                                                          \
        (fy) = ad_pdf_fy;                                                                          \
        (fxx) = ad_pdf_fxx;                                                                        \
        (fxy) = ad_pdf_fxy;                                                                        \
        (fyy) = ad_pdf_fyy;                                                                        \
        (void)(fy);                                                                                \
        (void)(fxy);                                                                               \
        (void)(fyy);                                                                               \
        (z) = ad_pdf_v;                                                                            \
    } while (0)

/* Functions of one argument: value, W, d/dx, d2/dx2, exceptional points. */

/* acos: -1/sqrt(1-x^2), undefined at |x| >= 1 */
#define AD_INTRINSIC_FVAL_ACOS_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_acos, acos(ad_pdf_x), fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_FIRST_ACOS_D(y, x, fx)                                                            \
    AD_PDF_U1_(y, x, fx, pdfun_acos, acos(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, -1.0 / sqrt(ad_pdf_w), \
               fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_SECOND_ACOS_D(y, x, fx, fxx)                                                           \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_acos, acos(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, -1.0 / sqrt(ad_pdf_w), \
               ad_pdf_fx * ad_pdf_x / ad_pdf_w, fabs(ad_pdf_x) >= 1.0)

/* acosh: 1/sqrt(x^2-1), undefined at x <= 1 */
#define AD_INTRINSIC_FVAL_ACOSH_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_acosh, acosh(ad_pdf_x), ad_pdf_x <= 1.0)
#define AD_INTRINSIC_FIRST_ACOSH_D(y, x, fx)                                                           \
    AD_PDF_U1_(y, x, fx, pdfun_acosh, acosh(ad_pdf_x), ad_pdf_x* ad_pdf_x - 1.0, 1.0 / sqrt(ad_pdf_w), \
               ad_pdf_x <= 1.0)
#define AD_INTRINSIC_SECOND_ACOSH_D(y, x, fx, fxx)                                                          \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_acosh, acosh(ad_pdf_x), ad_pdf_x* ad_pdf_x - 1.0, 1.0 / sqrt(ad_pdf_w), \
               -ad_pdf_fx * ad_pdf_x / ad_pdf_w, ad_pdf_x <= 1.0)

/* asin: 1/sqrt(1-x^2), undefined at |x| >= 1 */
#define AD_INTRINSIC_FVAL_ASIN_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_asin, asin(ad_pdf_x), fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_FIRST_ASIN_D(y, x, fx)                                                           \
    AD_PDF_U1_(y, x, fx, pdfun_asin, asin(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, 1.0 / sqrt(ad_pdf_w), \
               fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_SECOND_ASIN_D(y, x, fx, fxx)                                                          \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_asin, asin(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, 1.0 / sqrt(ad_pdf_w), \
               ad_pdf_fx * ad_pdf_x / ad_pdf_w, fabs(ad_pdf_x) >= 1.0)

/* asinh: 1/sqrt(1+x^2), smooth everywhere */
#define AD_INTRINSIC_FVAL_ASINH_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_asinh, asinh(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_ASINH_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_asinh, asinh(ad_pdf_x), 1.0 + ad_pdf_x * ad_pdf_x, 1.0 / sqrt(ad_pdf_w), 0)
#define AD_INTRINSIC_SECOND_ASINH_D(y, x, fx, fxx)                                                           \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_asinh, asinh(ad_pdf_x), 1.0 + ad_pdf_x * ad_pdf_x, 1.0 / sqrt(ad_pdf_w), \
               -ad_pdf_fx * ad_pdf_x / ad_pdf_w, 0)

/* atan: 1/(1+x^2), smooth everywhere */
#define AD_INTRINSIC_FVAL_ATAN_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_atan, atan(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_ATAN_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_atan, atan(ad_pdf_x), 1.0 + ad_pdf_x * ad_pdf_x, 1.0 / ad_pdf_w, 0)
#define AD_INTRINSIC_SECOND_ATAN_D(y, x, fx, fxx)                                                    \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_atan, atan(ad_pdf_x), 1.0 + ad_pdf_x * ad_pdf_x, 1.0 / ad_pdf_w, \
               -2.0 * ad_pdf_x * ad_pdf_fx * ad_pdf_fx, 0)

/* atanh: 1/(1-x^2), undefined at |x| >= 1 */
#define AD_INTRINSIC_FVAL_ATANH_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_atanh, atanh(ad_pdf_x), fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_FIRST_ATANH_D(y, x, fx)                                                      \
    AD_PDF_U1_(y, x, fx, pdfun_atanh, atanh(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, 1.0 / ad_pdf_w, \
               fabs(ad_pdf_x) >= 1.0)
#define AD_INTRINSIC_SECOND_ATANH_D(y, x, fx, fxx)                                                     \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_atanh, atanh(ad_pdf_x), 1.0 - ad_pdf_x * ad_pdf_x, 1.0 / ad_pdf_w, \
               2.0 * ad_pdf_x * ad_pdf_fx * ad_pdf_fx, fabs(ad_pdf_x) >= 1.0)

/* cbrt: 1/(3 cbrt(x)^2), unbounded at x == 0 */
#define AD_INTRINSIC_FVAL_CBRT_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_cbrt, cbrt(ad_pdf_x), ad_pdf_x == 0.0)
#define AD_INTRINSIC_FIRST_CBRT_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_cbrt, cbrt(ad_pdf_x), 0.0, 1.0 / (3.0 * ad_pdf_v * ad_pdf_v), ad_pdf_x == 0.0)
#define AD_INTRINSIC_SECOND_CBRT_D(y, x, fx, fxx)                                                 \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_cbrt, cbrt(ad_pdf_x), 0.0, 1.0 / (3.0 * ad_pdf_v * ad_pdf_v), \
               -2.0 * ad_pdf_fx / (3.0 * ad_pdf_x), ad_pdf_x == 0.0)

/* ceil: 0, jumps at the integers */
#define AD_INTRINSIC_FVAL_CEIL_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_ceil, ceil(ad_pdf_x), ad_pdf_v == ad_pdf_x)
#define AD_INTRINSIC_FIRST_CEIL_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_ceil, ceil(ad_pdf_x), 0.0, 0.0, ad_pdf_v == ad_pdf_x)
#define AD_INTRINSIC_SECOND_CEIL_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_ceil, ceil(ad_pdf_x), 0.0, 0.0, 0.0, ad_pdf_v == ad_pdf_x)

/* cos: -sin(x), smooth everywhere */
#define AD_INTRINSIC_FVAL_COS_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_cos, cos(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_COS_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_cos, cos(ad_pdf_x), 0.0, -sin(ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_COS_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_cos, cos(ad_pdf_x), 0.0, -sin(ad_pdf_x), -ad_pdf_v, 0)

/* cosh: sinh(x), smooth everywhere */
#define AD_INTRINSIC_FVAL_COSH_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_cosh, cosh(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_COSH_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_cosh, cosh(ad_pdf_x), 0.0, sinh(ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_COSH_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_cosh, cosh(ad_pdf_x), 0.0, sinh(ad_pdf_x), ad_pdf_v, 0)

/* exp: exp(x), smooth everywhere */
#define AD_INTRINSIC_FVAL_EXP_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_exp, exp(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_EXP_D(y, x, fx) AD_PDF_U1_(y, x, fx, pdfun_exp, exp(ad_pdf_x), 0.0, ad_pdf_v, 0)
#define AD_INTRINSIC_SECOND_EXP_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_exp, exp(ad_pdf_x), 0.0, ad_pdf_v, ad_pdf_v, 0)

/* erf: 2/sqrt(pi) exp(-x^2), smooth everywhere */
#define AD_INTRINSIC_FVAL_ERF_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_erf, erf(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_ERF_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_erf, erf(ad_pdf_x), 0.0, AD_PDF_2_SQRTPI_* exp(-ad_pdf_x* ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_ERF_D(y, x, fx, fxx)                                                         \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_erf, erf(ad_pdf_x), 0.0, AD_PDF_2_SQRTPI_* exp(-ad_pdf_x* ad_pdf_x), \
               -2.0 * ad_pdf_x * ad_pdf_fx, 0)

/* erfc: -2/sqrt(pi) exp(-x^2), smooth everywhere */
#define AD_INTRINSIC_FVAL_ERFC_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_erfc, erfc(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_ERFC_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_erfc, erfc(ad_pdf_x), 0.0, -AD_PDF_2_SQRTPI_* exp(-ad_pdf_x* ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_ERFC_D(y, x, fx, fxx)                                                           \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_erfc, erfc(ad_pdf_x), 0.0, -AD_PDF_2_SQRTPI_* exp(-ad_pdf_x* ad_pdf_x), \
               -2.0 * ad_pdf_x * ad_pdf_fx, 0)

/* exp2: 2^x ln 2, smooth everywhere */
#define AD_INTRINSIC_FVAL_EXP2_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_exp2, exp2(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_EXP2_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_exp2, exp2(ad_pdf_x), 0.0, ad_pdf_v* AD_PDF_LN2_, 0)
#define AD_INTRINSIC_SECOND_EXP2_D(y, x, fx, fxx)                                     \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_exp2, exp2(ad_pdf_x), 0.0, ad_pdf_v* AD_PDF_LN2_, \
               ad_pdf_fx* AD_PDF_LN2_, 0)

/* expm1: exp(x) = expm1(x) + 1, smooth everywhere */
#define AD_INTRINSIC_FVAL_EXPM1_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_expm1, expm1(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_EXPM1_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_expm1, expm1(ad_pdf_x), 0.0, ad_pdf_v + 1.0, 0)
#define AD_INTRINSIC_SECOND_EXPM1_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_expm1, expm1(ad_pdf_x), 0.0, ad_pdf_v + 1.0, ad_pdf_fx, 0)

/* fabs: the sign of x, kinked at 0 */
#define AD_INTRINSIC_FVAL_FABS_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_fabs, fabs(ad_pdf_x), ad_pdf_x == 0.0)
#define AD_INTRINSIC_FIRST_FABS_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_fabs, fabs(ad_pdf_x), 0.0, ad_pdf_x >= 0.0 ? 1.0 : -1.0, ad_pdf_x == 0.0)
#define AD_INTRINSIC_SECOND_FABS_D(y, x, fx, fxx)                                                 \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_fabs, fabs(ad_pdf_x), 0.0, ad_pdf_x >= 0.0 ? 1.0 : -1.0, 0.0, \
               ad_pdf_x == 0.0)

/* floor: 0, jumps at the integers */
#define AD_INTRINSIC_FVAL_FLOOR_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_floor, floor(ad_pdf_x), ad_pdf_v == ad_pdf_x)
#define AD_INTRINSIC_FIRST_FLOOR_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_floor, floor(ad_pdf_x), 0.0, 0.0, ad_pdf_v == ad_pdf_x)
#define AD_INTRINSIC_SECOND_FLOOR_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_floor, floor(ad_pdf_x), 0.0, 0.0, 0.0, ad_pdf_v == ad_pdf_x)

/* log: 1/x, undefined at x <= 0 */
#define AD_INTRINSIC_FVAL_LOG_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_log, log(ad_pdf_x), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_FIRST_LOG_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_log, log(ad_pdf_x), 0.0, 1.0 / ad_pdf_x, ad_pdf_x <= 0.0)
#define AD_INTRINSIC_SECOND_LOG_D(y, x, fx, fxx)                                                     \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_log, log(ad_pdf_x), 0.0, 1.0 / ad_pdf_x, -ad_pdf_fx * ad_pdf_fx, \
               ad_pdf_x <= 0.0)

/* log10: 1/(x ln 10), undefined at x <= 0 */
#define AD_INTRINSIC_FVAL_LOG10_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_log10, log10(ad_pdf_x), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_FIRST_LOG10_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_log10, log10(ad_pdf_x), 0.0, 1.0 / (ad_pdf_x * AD_PDF_LN10_), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_SECOND_LOG10_D(y, x, fx, fxx)                                                \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_log10, log10(ad_pdf_x), 0.0, 1.0 / (ad_pdf_x * AD_PDF_LN10_), \
               -ad_pdf_fx / ad_pdf_x, ad_pdf_x <= 0.0)

/* log1p: 1/(1+x), undefined at x <= -1 */
#define AD_INTRINSIC_FVAL_LOG1P_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_log1p, log1p(ad_pdf_x), ad_pdf_x <= -1.0)
#define AD_INTRINSIC_FIRST_LOG1P_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_log1p, log1p(ad_pdf_x), 1.0 + ad_pdf_x, 1.0 / ad_pdf_w, ad_pdf_x <= -1.0)
#define AD_INTRINSIC_SECOND_LOG1P_D(y, x, fx, fxx)                                          \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_log1p, log1p(ad_pdf_x), 1.0 + ad_pdf_x, 1.0 / ad_pdf_w, \
               -ad_pdf_fx * ad_pdf_fx, ad_pdf_x <= -1.0)

/* log2: 1/(x ln 2), undefined at x <= 0 */
#define AD_INTRINSIC_FVAL_LOG2_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_log2, log2(ad_pdf_x), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_FIRST_LOG2_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_log2, log2(ad_pdf_x), 0.0, 1.0 / (ad_pdf_x * AD_PDF_LN2_), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_SECOND_LOG2_D(y, x, fx, fxx)                                              \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_log2, log2(ad_pdf_x), 0.0, 1.0 / (ad_pdf_x * AD_PDF_LN2_), \
               -ad_pdf_fx / ad_pdf_x, ad_pdf_x <= 0.0)

/* Whether v is finite: x - x is 0 but for an infinity or a NaN. isfinite
   is C99's, and a unit compiled as C90 would call an undeclared function. */
#define AD_PDF_FINITE_(v) ((v) - (v) == 0.0)

/* logb: the binary exponent, 0; it jumps at 0 and at the powers of two */
#define AD_PDF_LOGB_EXC_ \
    (ad_pdf_x == 0.0 || (AD_PDF_FINITE_(ad_pdf_v) && fabs(ad_pdf_x) == ldexp(1.0, (int)ad_pdf_v)))
#define AD_INTRINSIC_FVAL_LOGB_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_logb, logb(ad_pdf_x), AD_PDF_LOGB_EXC_)
#define AD_INTRINSIC_FIRST_LOGB_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_logb, logb(ad_pdf_x), 0.0, 0.0, AD_PDF_LOGB_EXC_)
#define AD_INTRINSIC_SECOND_LOGB_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_logb, logb(ad_pdf_x), 0.0, 0.0, 0.0, AD_PDF_LOGB_EXC_)

/* nearbyint and rint: 0; in the default rounding they jump at the
   half-integers */
#define AD_PDF_HALF_EXC_ (fabs(ad_pdf_x - trunc(ad_pdf_x)) == 0.5)
#define AD_INTRINSIC_FVAL_NEARBYINT_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_nearbyint, nearbyint(ad_pdf_x), AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_FIRST_NEARBYINT_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_nearbyint, nearbyint(ad_pdf_x), 0.0, 0.0, AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_SECOND_NEARBYINT_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_nearbyint, nearbyint(ad_pdf_x), 0.0, 0.0, 0.0, AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_FVAL_RINT_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_rint, rint(ad_pdf_x), AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_FIRST_RINT_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_rint, rint(ad_pdf_x), 0.0, 0.0, AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_SECOND_RINT_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_rint, rint(ad_pdf_x), 0.0, 0.0, 0.0, AD_PDF_HALF_EXC_)

/* round: 0, jumps at the half-integers */
#define AD_INTRINSIC_FVAL_ROUND_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_round, round(ad_pdf_x), AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_FIRST_ROUND_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_round, round(ad_pdf_x), 0.0, 0.0, AD_PDF_HALF_EXC_)
#define AD_INTRINSIC_SECOND_ROUND_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_round, round(ad_pdf_x), 0.0, 0.0, 0.0, AD_PDF_HALF_EXC_)

/* sin: cos(x), smooth everywhere */
#define AD_INTRINSIC_FVAL_SIN_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_sin, sin(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_SIN_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_sin, sin(ad_pdf_x), 0.0, cos(ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_SIN_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_sin, sin(ad_pdf_x), 0.0, cos(ad_pdf_x), -ad_pdf_v, 0)

/* sinh: cosh(x), smooth everywhere */
#define AD_INTRINSIC_FVAL_SINH_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_sinh, sinh(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_SINH_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_sinh, sinh(ad_pdf_x), 0.0, cosh(ad_pdf_x), 0)
#define AD_INTRINSIC_SECOND_SINH_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_sinh, sinh(ad_pdf_x), 0.0, cosh(ad_pdf_x), ad_pdf_v, 0)

/* sqrt: 1/(2 sqrt(x)), undefined at x <= 0 */
#define AD_INTRINSIC_FVAL_SQRT_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_sqrt, sqrt(ad_pdf_x), ad_pdf_x <= 0.0)
#define AD_INTRINSIC_FIRST_SQRT_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_sqrt, sqrt(ad_pdf_x), 0.0, 0.5 / ad_pdf_v, ad_pdf_x <= 0.0)
#define AD_INTRINSIC_SECOND_SQRT_D(y, x, fx, fxx)                                                           \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_sqrt, sqrt(ad_pdf_x), 0.0, 0.5 / ad_pdf_v, -0.5 * ad_pdf_fx / ad_pdf_x, \
               ad_pdf_x <= 0.0)

/* tan: 1 + tan(x)^2; its poles are never met exactly in floating point */
#define AD_INTRINSIC_FVAL_TAN_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_tan, tan(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_TAN_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_tan, tan(ad_pdf_x), 0.0, 1.0 + ad_pdf_v * ad_pdf_v, 0)
#define AD_INTRINSIC_SECOND_TAN_D(y, x, fx, fxx)                                        \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_tan, tan(ad_pdf_x), 0.0, 1.0 + ad_pdf_v * ad_pdf_v, \
               2.0 * ad_pdf_v * ad_pdf_fx, 0)

/* tanh: 1 - tanh(x)^2, smooth everywhere */
#define AD_INTRINSIC_FVAL_TANH_D(y, x, t0) AD_PDF_U0_(y, x, t0, pdfun_tanh, tanh(ad_pdf_x), 0)
#define AD_INTRINSIC_FIRST_TANH_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_tanh, tanh(ad_pdf_x), 0.0, 1.0 - ad_pdf_v * ad_pdf_v, 0)
#define AD_INTRINSIC_SECOND_TANH_D(y, x, fx, fxx)                                         \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_tanh, tanh(ad_pdf_x), 0.0, 1.0 - ad_pdf_v * ad_pdf_v, \
               -2.0 * ad_pdf_v * ad_pdf_fx, 0)

/* trunc: 0, jumps at the nonzero integers */
#define AD_PDF_TRUNC_EXC_ (ad_pdf_v == ad_pdf_x && ad_pdf_x != 0.0)
#define AD_INTRINSIC_FVAL_TRUNC_D(y, x, t0) \
    AD_PDF_U0_(y, x, t0, pdfun_trunc, trunc(ad_pdf_x), AD_PDF_TRUNC_EXC_)
#define AD_INTRINSIC_FIRST_TRUNC_D(y, x, fx) \
    AD_PDF_U1_(y, x, fx, pdfun_trunc, trunc(ad_pdf_x), 0.0, 0.0, AD_PDF_TRUNC_EXC_)
#define AD_INTRINSIC_SECOND_TRUNC_D(y, x, fx, fxx) \
    AD_PDF_U2_(y, x, fx, fxx, pdfun_trunc, trunc(ad_pdf_x), 0.0, 0.0, 0.0, AD_PDF_TRUNC_EXC_)

/* Functions of two arguments: value, W, d/dx, d/dy, d2/dx2, d2/dxdy, d2/dy2,
   exceptional points. */

/* atan2(x, y): (y, -x)/(x^2+y^2), undefined at the origin */
#define AD_INTRINSIC_FVAL_ATAN2_D(z, x, y, t0, t1)                              \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_atan2, atan2(ad_pdf_x, ad_pdf_y), \
               ad_pdf_x == 0.0 && ad_pdf_y == 0.0)
#define AD_INTRINSIC_FIRST_ATAN2_D(z, x, y, fx, fy)                                                 \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_atan2, atan2(ad_pdf_x, ad_pdf_y),                     \
               ad_pdf_x* ad_pdf_x + ad_pdf_y * ad_pdf_y, ad_pdf_y / ad_pdf_w, -ad_pdf_x / ad_pdf_w, \
               ad_pdf_x == 0.0 && ad_pdf_y == 0.0)
#define AD_INTRINSIC_SECOND_ATAN2_D(z, x, y, fx, fy, fxx, fxy, fyy)                                 \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_atan2, atan2(ad_pdf_x, ad_pdf_y),      \
               ad_pdf_x* ad_pdf_x + ad_pdf_y * ad_pdf_y, ad_pdf_y / ad_pdf_w, -ad_pdf_x / ad_pdf_w, \
               -2.0 * ad_pdf_x * ad_pdf_y / (ad_pdf_w * ad_pdf_w),                                  \
               (ad_pdf_x * ad_pdf_x - ad_pdf_y * ad_pdf_y) / (ad_pdf_w * ad_pdf_w),                 \
               2.0 * ad_pdf_x * ad_pdf_y / (ad_pdf_w * ad_pdf_w), ad_pdf_x == 0.0 && ad_pdf_y == 0.0)

/* fmod(x, y) = x - n y with n = trunc(x/y): (1, -n); it jumps where x is a
   nonzero multiple of y, and is undefined at y = 0 */
#define AD_PDF_FMOD_EXC_ (ad_pdf_y == 0.0 || (ad_pdf_v == 0.0 && ad_pdf_x != 0.0))
#define AD_INTRINSIC_FVAL_FMOD_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_fmod, fmod(ad_pdf_x, ad_pdf_y), AD_PDF_FMOD_EXC_)
#define AD_INTRINSIC_FIRST_FMOD_D(z, x, y, fx, fy)                                      \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_fmod, fmod(ad_pdf_x, ad_pdf_y), 0.0, 1.0, \
               -rint((ad_pdf_x - ad_pdf_v) / ad_pdf_y), AD_PDF_FMOD_EXC_)
#define AD_INTRINSIC_SECOND_FMOD_D(z, x, y, fx, fy, fxx, fxy, fyy)                                     \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_fmod, fmod(ad_pdf_x, ad_pdf_y), 0.0, 1.0, \
               -rint((ad_pdf_x - ad_pdf_v) / ad_pdf_y), 0.0, 0.0, 0.0, AD_PDF_FMOD_EXC_)

/* frexp(x, e): the mantissa x 2^-e, 2^-e; it jumps at 0 and at the powers
   of two */
#define AD_PDF_FREXP_EXC_ (ad_pdf_x == 0.0 || fabs(ad_pdf_v) == 0.5)
#define AD_INTRINSIC_FVAL_FREXP_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, int*, pdfun_frexp, frexp(ad_pdf_x, ad_pdf_y), AD_PDF_FREXP_EXC_)
#define AD_INTRINSIC_FIRST_FREXP_D(z, x, y, fx, fy)                                                        \
    AD_PDF_B1_(z, x, y, fx, fy, int*, pdfun_frexp, frexp(ad_pdf_x, ad_pdf_y), 0.0, ldexp(1.0, -*ad_pdf_y), \
               0.0, AD_PDF_FREXP_EXC_)
#define AD_INTRINSIC_SECOND_FREXP_D(z, x, y, fx, fy, fxx, fxy, fyy)                               \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, int*, pdfun_frexp, frexp(ad_pdf_x, ad_pdf_y), 0.0, \
               ldexp(1.0, -*ad_pdf_y), 0.0, 0.0, 0.0, 0.0, AD_PDF_FREXP_EXC_)

/* hypot(x, y): (x, y)/hypot; kinked at the origin */
#define AD_PDF_HYPOT_EXC_ (ad_pdf_x == 0.0 && ad_pdf_y == 0.0)
#define AD_INTRINSIC_FVAL_HYPOT_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_hypot, hypot(ad_pdf_x, ad_pdf_y), AD_PDF_HYPOT_EXC_)
#define AD_INTRINSIC_FIRST_HYPOT_D(z, x, y, fx, fy)                                                       \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_hypot, hypot(ad_pdf_x, ad_pdf_y), 0.0, ad_pdf_x / ad_pdf_v, \
               ad_pdf_y / ad_pdf_v, AD_PDF_HYPOT_EXC_)
#define AD_INTRINSIC_SECOND_HYPOT_D(z, x, y, fx, fy, fxx, fxy, fyy)                                 \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_hypot, hypot(ad_pdf_x, ad_pdf_y), 0.0, \
               ad_pdf_x / ad_pdf_v, ad_pdf_y / ad_pdf_v, ad_pdf_fy * ad_pdf_fy / ad_pdf_v,          \
               -ad_pdf_fx * ad_pdf_fy / ad_pdf_v, ad_pdf_fx * ad_pdf_fx / ad_pdf_v, AD_PDF_HYPOT_EXC_)

/* ldexp(x, n) = x 2^n: (2^n, x 2^n ln 2), smooth everywhere */
#define AD_INTRINSIC_FVAL_LDEXP_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, int, pdfun_ldexp, ldexp(ad_pdf_x, ad_pdf_y), 0)
#define AD_INTRINSIC_FIRST_LDEXP_D(z, x, y, fx, fy)                                                          \
    AD_PDF_B1_(z, x, y, fx, fy, int, pdfun_ldexp, ldexp(ad_pdf_x, ad_pdf_y), ldexp(1.0, ad_pdf_y), ad_pdf_w, \
               ad_pdf_v* AD_PDF_LN2_, 0)
#define AD_INTRINSIC_SECOND_LDEXP_D(z, x, y, fx, fy, fxx, fxy, fyy)                               \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, int, pdfun_ldexp, ldexp(ad_pdf_x, ad_pdf_y),       \
               ldexp(1.0, ad_pdf_y), ad_pdf_w, ad_pdf_v* AD_PDF_LN2_, 0.0, ad_pdf_w* AD_PDF_LN2_, \
               ad_pdf_v* AD_PDF_LN2_* AD_PDF_LN2_, 0)

/* max(x, y): (1, 0) or (0, 1), kinked where x = y */
#define AD_INTRINSIC_FVAL_MAX_D(z, x, y, t0, t1)                                              \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_max, ad_pdf_x < ad_pdf_y ? ad_pdf_y : ad_pdf_x, \
               ad_pdf_x == ad_pdf_y)
#define AD_INTRINSIC_FIRST_MAX_D(z, x, y, fx, fy)                                            \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_max,                                           \
               ad_pdf_x<ad_pdf_y ? ad_pdf_y : ad_pdf_x, 0.0, ad_pdf_x> ad_pdf_y ? 1.0 : 0.0, \
               ad_pdf_x > ad_pdf_y ? 0.0 : 1.0, ad_pdf_x == ad_pdf_y)
#define AD_INTRINSIC_SECOND_MAX_D(z, x, y, fx, fy, fxx, fxy, fyy)                            \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_max,                            \
               ad_pdf_x<ad_pdf_y ? ad_pdf_y : ad_pdf_x, 0.0, ad_pdf_x> ad_pdf_y ? 1.0 : 0.0, \
               ad_pdf_x > ad_pdf_y ? 0.0 : 1.0, 0.0, 0.0, 0.0, ad_pdf_x == ad_pdf_y)

/* min(x, y): (1, 0) or (0, 1), kinked where x = y */
#define AD_INTRINSIC_FVAL_MIN_D(z, x, y, t0, t1)                                              \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_min, ad_pdf_y < ad_pdf_x ? ad_pdf_y : ad_pdf_x, \
               ad_pdf_x == ad_pdf_y)
#define AD_INTRINSIC_FIRST_MIN_D(z, x, y, fx, fy)                                                  \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_min, ad_pdf_y < ad_pdf_x ? ad_pdf_y : ad_pdf_x, 0.0, \
               ad_pdf_x < ad_pdf_y ? 1.0 : 0.0, ad_pdf_x < ad_pdf_y ? 0.0 : 1.0, ad_pdf_x == ad_pdf_y)
#define AD_INTRINSIC_SECOND_MIN_D(z, x, y, fx, fy, fxx, fxy, fyy)                                            \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_min, ad_pdf_y < ad_pdf_x ? ad_pdf_y : ad_pdf_x, \
               0.0, ad_pdf_x < ad_pdf_y ? 1.0 : 0.0, ad_pdf_x < ad_pdf_y ? 0.0 : 1.0, 0.0, 0.0, 0.0,         \
               ad_pdf_x == ad_pdf_y)

/* modf(x, ip): the fractional part, 1; it jumps at the nonzero integers */
#define AD_PDF_MODF_EXC_ (ad_pdf_v == 0.0 && ad_pdf_x != 0.0)
#define AD_INTRINSIC_FVAL_MODF_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, double*, pdfun_modf, modf(ad_pdf_x, ad_pdf_y), AD_PDF_MODF_EXC_)
#define AD_INTRINSIC_FIRST_MODF_D(z, x, y, fx, fy)                                            \
    AD_PDF_B1_(z, x, y, fx, fy, double*, pdfun_modf, modf(ad_pdf_x, ad_pdf_y), 0.0, 1.0, 0.0, \
               AD_PDF_MODF_EXC_)
#define AD_INTRINSIC_SECOND_MODF_D(z, x, y, fx, fy, fxx, fxy, fyy)                                           \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double*, pdfun_modf, modf(ad_pdf_x, ad_pdf_y), 0.0, 1.0, 0.0, \
               0.0, 0.0, 0.0, AD_PDF_MODF_EXC_)

/* pow(x, y): (y x^(y-1), x^y log x).  W is log x, or 0 for a negative base.
   At base 0 the regular partials hold (x^1 has slope 1 there, x^2 curvature
   2) unless the exponent is below 1, or below 2 for the second partials:
   only there is the point exceptional, since one table row cannot be right
   for every exponent. */
#define AD_PDF_POW_LOG_ (ad_pdf_x > 0.0 ? log(ad_pdf_x) : 0.0)
#define AD_PDF_POW_EXC_(ymin) (ad_pdf_x == 0.0 && !(AD_PDF_FINITE_(ad_pdf_y) && ad_pdf_y >= (ymin)))
#define AD_INTRINSIC_FVAL_POW_D(z, x, y, t0, t1) \
    AD_PDF_B0_(z, x, y, t0, t1, double, pdfun_pow, pow(ad_pdf_x, ad_pdf_y), AD_PDF_POW_EXC_(1.0))
#define AD_INTRINSIC_FIRST_POW_D(z, x, y, fx, fy)                                            \
    AD_PDF_B1_(z, x, y, fx, fy, double, pdfun_pow, pow(ad_pdf_x, ad_pdf_y), AD_PDF_POW_LOG_, \
               ad_pdf_y* pow(ad_pdf_x, ad_pdf_y - 1.0), ad_pdf_v* ad_pdf_w, AD_PDF_POW_EXC_(1.0))
#define AD_INTRINSIC_SECOND_POW_D(z, x, y, fx, fy, fxx, fxy, fyy)                                           \
    AD_PDF_B2_(z, x, y, fx, fy, fxx, fxy, fyy, double, pdfun_pow, pow(ad_pdf_x, ad_pdf_y), AD_PDF_POW_LOG_, \
               ad_pdf_y* pow(ad_pdf_x, ad_pdf_y - 1.0), ad_pdf_v* ad_pdf_w,                                 \
               ad_pdf_y*(ad_pdf_y - 1.0) * pow(ad_pdf_x, ad_pdf_y - 2.0),                                   \
               pow(ad_pdf_x, ad_pdf_y - 1.0) * (1.0 + ad_pdf_y * ad_pdf_w), ad_pdf_v * ad_pdf_w * ad_pdf_w, \
               AD_PDF_POW_EXC_(2.0))

#endif /* PDFUNLIB_H */
