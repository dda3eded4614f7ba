/* Exceptional-point handlers of the intrinsic functions.
 *
 * The intrinsic-derivative support calls pdfun_<name> when it meets a point
 * where <name> has no regular derivative.  A handler copies the partials to
 * use there from its row of PDFun_Partials into the caller's variables and,
 * when PDFun_Mode is 2, reports the event through reportonce_accumulate.
 *
 * Columns of a row: 0 d/dx, 1 d/dy, 2 d2/dx2, 3 d2/dxdy, 4 d2/dy2.
 * With order 2 the variable arguments are the second-order outputs:
 * fxx for a function of one argument, fxx, fxy, fyy for one of two.
 */
#ifndef PDFUN_HANDLERS_H
#define PDFUN_HANDLERS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Handler codes: the functions in alphabetical order, then cbrt, then those
   added after it in alphabetical order.  A code selects the
   row of PDFun_Partials and is the third argument of the report. */
typedef enum PDFunCode {
    PDFUN_ACOS = 0,
    PDFUN_ACOSH,
    PDFUN_ASIN,
    PDFUN_ASINH,
    PDFUN_ATAN,
    PDFUN_ATAN2,
    PDFUN_ATANH,
    PDFUN_CEIL,
    PDFUN_COS,
    PDFUN_COSH,
    PDFUN_EXP,
    PDFUN_FABS,
    PDFUN_FLOOR,
    PDFUN_FMOD,
    PDFUN_FREXP,
    PDFUN_LDEXP,
    PDFUN_LOG,
    PDFUN_LOG10,
    PDFUN_MAX,
    PDFUN_MIN,
    PDFUN_MODF,
    PDFUN_POW,
    PDFUN_SIN,
    PDFUN_SINH,
    PDFUN_SQRT,
    PDFUN_TAN,
    PDFUN_TANH,
    /* Added after the others, so that theirs stay as they are. */
    PDFUN_CBRT,
    /* Added after cbrt, in alphabetical order: the codes above stay. */
    PDFUN_ERF,
    PDFUN_ERFC,
    PDFUN_EXP2,
    PDFUN_EXPM1,
    PDFUN_HYPOT,
    PDFUN_LOG1P,
    PDFUN_LOG2,
    PDFUN_LOGB,
    PDFUN_NEARBYINT,
    PDFUN_RINT,
    PDFUN_ROUND,
    PDFUN_TRUNC,
    PDFUN_NCODES
} PDFunCode;

/* Provided by the intrinsic-derivative support that the program links. */
extern double PDFun_Partials[][5];
extern int PDFun_Mode;
void reportonce_accumulate(int id1, int id2, int code);

/* Functions of one argument: (order, id1, id2, fx [, fxx]). */
void pdfun_acos(int order, int id1, int id2, double* fx, ...);
void pdfun_acosh(int order, int id1, int id2, double* fx, ...);
void pdfun_asin(int order, int id1, int id2, double* fx, ...);
void pdfun_asinh(int order, int id1, int id2, double* fx, ...);
void pdfun_atan(int order, int id1, int id2, double* fx, ...);
void pdfun_atanh(int order, int id1, int id2, double* fx, ...);
void pdfun_cbrt(int order, int id1, int id2, double* fx, ...);
void pdfun_ceil(int order, int id1, int id2, double* fx, ...);
void pdfun_cos(int order, int id1, int id2, double* fx, ...);
void pdfun_cosh(int order, int id1, int id2, double* fx, ...);
void pdfun_erf(int order, int id1, int id2, double* fx, ...);
void pdfun_erfc(int order, int id1, int id2, double* fx, ...);
void pdfun_exp(int order, int id1, int id2, double* fx, ...);
void pdfun_exp2(int order, int id1, int id2, double* fx, ...);
void pdfun_expm1(int order, int id1, int id2, double* fx, ...);
void pdfun_fabs(int order, int id1, int id2, double* fx, ...);
void pdfun_floor(int order, int id1, int id2, double* fx, ...);
void pdfun_log(int order, int id1, int id2, double* fx, ...);
void pdfun_log10(int order, int id1, int id2, double* fx, ...);
void pdfun_log1p(int order, int id1, int id2, double* fx, ...);
void pdfun_log2(int order, int id1, int id2, double* fx, ...);
void pdfun_logb(int order, int id1, int id2, double* fx, ...);
void pdfun_nearbyint(int order, int id1, int id2, double* fx, ...);
void pdfun_rint(int order, int id1, int id2, double* fx, ...);
void pdfun_round(int order, int id1, int id2, double* fx, ...);
void pdfun_sin(int order, int id1, int id2, double* fx, ...);
void pdfun_sinh(int order, int id1, int id2, double* fx, ...);
void pdfun_sqrt(int order, int id1, int id2, double* fx, ...);
void pdfun_tan(int order, int id1, int id2, double* fx, ...);
void pdfun_tanh(int order, int id1, int id2, double* fx, ...);
void pdfun_trunc(int order, int id1, int id2, double* fx, ...);

/* Functions of two arguments: (order, id1, id2, fx, fy [, fxx, fxy, fyy]). */
void pdfun_atan2(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_fmod(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_frexp(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_hypot(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_ldexp(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_max(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_min(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_modf(int order, int id1, int id2, double* fx, double* fy, ...);
void pdfun_pow(int order, int id1, int id2, double* fx, double* fy, ...);

#ifdef __cplusplus
}
#endif

#endif /* PDFUN_HANDLERS_H */
