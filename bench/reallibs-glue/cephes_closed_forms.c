/* The special-function library against closed forms: erf' = 2/sqrt(pi)
   exp(-x^2), erfc' = -erf'; the Bessel recurrences (J0' = -J1, J1' = J0 -
   J1/x, Y0' = -Y1, I0' = I1, K0' = -K1, and those of the orders n and v:
   Z_v' = (Z_{v-1} - Z_{v+1})/2 for J and Y, K_n' = -(K_{n-1} + K_{n+1})/2,
   I_v' = I_{v+1} + v/x I_v),
   with the exponentially scaled forms; lgam' = psi, gamma' = gamma psi;
   the incomplete gamma and beta functions in x, their integrands over
   Gamma(a) and B(a,b); each distribution function's derivative is its
   density; Dawson's integral, the sine integral, Fresnel's S, the
   exponential integrals E_n, and the library's own log1p and expm1.
   Points are chosen so that the library's several approximations (small
   and large arguments) are each met. One input and one output a
   problem; the closed form, computed by the translated library, is the
   "hand-coded" derivative. */
#include <math.h>
#include <stdio.h>
#include "mconf.h"
#include "cephes.h"

#define NPROB 39

static const char* const names[NPROB] = {
    "cephes/erf",      "cephes/erfc",         "cephes/erfc-large", "cephes/ndtr",        "cephes/j0",
    "cephes/j0-large", "cephes/j1",           "cephes/y0",         "cephes/y1-large",    "cephes/i0",
    "cephes/i1-large", "cephes/i0e",          "cephes/k0",         "cephes/k1-large",    "cephes/k0e",
    "cephes/lgam-psi", "cephes/lgam-large",   "cephes/gamma-psi",  "cephes/igam",        "cephes/igamc",
    "cephes/incbet",   "cephes/incbet-upper", "cephes/stdtr",      "cephes/chdtr",       "cephes/gdtr",
    "cephes/fdtr",     "cephes/pdtr-in-m",    "cephes/jv",         "cephes/iv",          "cephes/kn",
    "cephes/yn",       "cephes/jn",           "cephes/dawsn",      "cephes/sici-si",     "cephes/fresnl-s",
    "cephes/expn",     "cephes/log1p",        "cephes/expm1",      "cephes/incbet-large"};
/* The library reports domain errors through its program's errmsg(). */
void errmsg(char* buf);
void errmsg(char* buf) { fprintf(stderr, "%s\n", buf); }

/* Gamma(a) by the library. */
static double gam(double a) { return true_gamma(a); }

int glue_count(void) { return NPROB; }
const char* glue_name(int k) { return names[k]; }
void glue_dims(int k, int* n, int* m) {
    (void)k;
    *n = 1;
    *m = 1;
}
/* The points are the function's own (no static): under -p a unit's
   initialized statics are set by its initialization, which the bench's
   AD_Init does not call for the glue. */
void glue_x0(int k, double* x) {
    const double points[NPROB] = {0.6, 1.3, 3.1, -0.8, 1.9, 7.3, 2.4, 1.2, 6.5, 0.75, 9.5, 1.6, 1.6,
                                  2.5, 3.0, 3.3, 14.2, 2.6, 1.7, 3.4, 0.3, 0.8, 0.9,  2.2, 1.7, 1.4,
                                  2.1, 2.7, 1.9, 1.8,  3.7, 4.2, 0.9, 1.7, 0.8, 1.1,  0.3, 0.2, 0.45};
    x[0] = points[k];
}
void glue_eval(int k, const double* x, double* f, double* jac, double* jac2) {
    const double pi = 3.14159265358979323846;
    double t = x[0], d = 0.0, s, c;
    switch (k) {
        case 0:
            f[0] = erf(t);
            d = 2.0 / sqrt(pi) * exp(-t * t);
            break;
        case 1:
        case 2:
            f[0] = erfc(t);
            d = -2.0 / sqrt(pi) * exp(-t * t);
            break;
        case 3:
            f[0] = ndtr(t);
            d = exp(-0.5 * t * t) / sqrt(2.0 * pi);
            break;
        case 4:
        case 5:
            f[0] = j0(t);
            d = -j1(t);
            break;
        case 6:
            f[0] = j1(t);
            d = j0(t) - j1(t) / t;
            break;
        case 7:
            f[0] = y0(t);
            d = -y1(t);
            break;
        case 8:
            f[0] = y1(t);
            d = y0(t) - y1(t) / t;
            break;
        case 9:
            f[0] = i0(t);
            d = i1(t);
            break;
        case 10:
            f[0] = i1(t);
            d = i0(t) - i1(t) / t;
            break;
        case 11: /* i0e = exp(-|x|) I0 */
            f[0] = i0e(t);
            d = i1e(t) - i0e(t);
            break;
        case 12:
            f[0] = k0(t);
            d = -k1(t);
            break;
        case 13:
            f[0] = k1(t);
            d = -k0(t) - k1(t) / t;
            break;
        case 14: /* k0e = exp(x) K0 */
            f[0] = k0e(t);
            d = k0e(t) - k1e(t);
            break;
        case 15:
        case 16:
            f[0] = lgam(t);
            d = psi(t);
            break;
        case 17:
            f[0] = gam(t);
            d = gam(t) * psi(t);
            break;
        case 18:
            f[0] = igam(2.5, t);
            d = pow(t, 1.5) * exp(-t) / gam(2.5);
            break;
        case 19:
            f[0] = igamc(2.5, t);
            d = -pow(t, 1.5) * exp(-t) / gam(2.5);
            break;
        case 20:
        case 21:
            f[0] = incbet(2.0, 3.5, t);
            d = t * pow(1.0 - t, 2.5) / beta(2.0, 3.5);
            break;
        case 22: /* Student's t, 5 degrees of freedom */
            f[0] = stdtr(5, t);
            d = gam(3.0) / (sqrt(5.0 * pi) * gam(2.5)) * pow(1.0 + t * t / 5.0, -3.0);
            break;
        case 23: /* chi-squared, 3 degrees of freedom */
            f[0] = chdtr(3.0, t);
            d = sqrt(t) * exp(-0.5 * t) / (pow(2.0, 1.5) * gam(1.5));
            break;
        case 24: /* gamma distribution, rate 1.3, shape 2.5 */
            f[0] = gdtr(1.3, 2.5, t);
            d = pow(1.3, 2.5) * pow(t, 1.5) * exp(-1.3 * t) / gam(2.5);
            break;
        case 25: /* F, 4 and 7 degrees of freedom */
            f[0] = fdtr(4, 7, t);
            d = sqrt(pow(4.0 * t, 4.0) * pow(7.0, 7.0) / pow(4.0 * t + 7.0, 11.0)) / (t * beta(2.0, 3.5));
            break;
        case 26: /* Poisson, in its mean: d/dm P(N <= 3) = -exp(-m) m^3 / 3! */
            f[0] = pdtr(3, t);
            d = -exp(-t) * t * t * t / 6.0;
            break;
        case 27:
            f[0] = jv(1.5, t);
            d = 0.5 * (jv(0.5, t) - jv(2.5, t));
            break;
        case 28:
            /* I_v' = I_{v+1} + v/x I_v: the library's iv(0.5, x) is off by
               2 per cent at 1.9 (its hypergeometric series), the recurrence
               through v - 1 would take it in */
            f[0] = iv(1.5, t);
            d = iv(2.5, t) + 1.5 / t * iv(1.5, t);
            break;
        case 29:
            f[0] = kn(2, t);
            d = -0.5 * (kn(1, t) + kn(3, t));
            break;
        case 30:
            f[0] = yn(2, t);
            d = 0.5 * (yn(1, t) - yn(3, t));
            break;
        case 31:
            f[0] = jn(3, t);
            d = 0.5 * (jn(2, t) - jn(4, t));
            break;
        case 32:
            f[0] = dawsn(t);
            d = 1.0 - 2.0 * t * dawsn(t);
            break;
        case 33:
            sici(t, &s, &c);
            f[0] = s;
            d = sin(t) / t;
            break;
        case 34:
            fresnl(t, &s, &c);
            f[0] = s;
            d = sin(0.5 * pi * t * t);
            break;
        case 35:
            f[0] = expn(2, t);
            d = -expn(1, t);
            break;
        case 36:
            f[0] = log1p(t);
            d = 1.0 / (1.0 + t);
            break;
        case 37:
            f[0] = expm1(t);
            d = exp(t);
            break;
        default: /* large parameters: the continued fractions */
            f[0] = incbet(30.0, 40.0, t);
            d = pow(t, 29.0) * pow(1.0 - t, 39.0) / beta(30.0, 40.0);
            break;
    }
    jac[0] = jac2[0] = d;
}
