/* R's distribution library against closed forms: the derivative of each
   distribution function is its density; of lgammafn, digamma; of
   gammafn, gammafn * digamma; of the Bessel functions, their recurrences
   (J0' = -J1, Y0' = -Y1, I0' = I1, K0' = -K1, and J1' = J0 - J1/x).
   Each problem has one input and one output; the closed form, computed
   by the translated library, is the "hand-coded" derivative. */
#include <Rmath.h>

/* The names, the points and the switch in glue_eval are indexed by the same k, 0 to 17, so a new
   problem raises this count and adds an entry to each. A list shorter than the count still
   compiles and leaves a null name or a point of 0. */
#define NPROB 18

static const char* const names[NPROB] = {
    "rmath/pnorm-dnorm",     "rmath/plnorm-dlnorm",   "rmath/pgamma-dgamma",   "rmath/pbeta-dbeta",
    "rmath/pt-dt",           "rmath/pchisq-dchisq",   "rmath/pf-df",           "rmath/pweibull-dweibull",
    "rmath/plogis-dlogis",   "rmath/pcauchy-dcauchy", "rmath/pexp-dexp",       "rmath/lgammafn-digamma",
    "rmath/gammafn-digamma", "rmath/bessel_j0-j1",    "rmath/bessel_j1-j0-j1", "rmath/bessel_y0-y1",
    "rmath/bessel_i0-i1",    "rmath/bessel_k0-k1"};
/* Each point lies inside the domain of its function: pbeta (k = 3) gets 0.3, between 0 and 1,
   while plogis (k = 8) can take -0.6 because its support is the whole real line. */
static const double points[NPROB] = {0.7, 1.3, 1.7, 0.3, 0.9, 2.2, 1.4, 0.8,  -0.6,
                                     0.4, 1.1, 3.3, 2.6, 1.9, 2.4, 1.2, 0.75, 1.6};

int glue_count(void) { return NPROB; }
const char* glue_name(int k) { return names[k]; }
void glue_dims(int k, int* n, int* m) {
    (void)k;
    *n = 1;
    *m = 1;
}
void glue_x0(int k, double* x) { x[0] = points[k]; }
/* In the distribution calls the closing 1, 0 select the lower tail and no logarithm; the closing 0
   of the density calls also means no logarithm. The pairs depend on this: an upper tail would flip
   the sign of the derivative. */
void glue_eval(int k, const double* x, double* f, double* jac, double* jac2) {
    double t = x[0], d = 0.0;
    switch (k) {
        case 0:
            f[0] = pnorm(t, 0.2, 1.5, 1, 0);
            d = dnorm(t, 0.2, 1.5, 0);
            break;
        case 1:
            f[0] = plnorm(t, 0.1, 0.8, 1, 0);
            d = dlnorm(t, 0.1, 0.8, 0);
            break;
        case 2:
            f[0] = pgamma(t, 2.5, 1.3, 1, 0);
            d = dgamma(t, 2.5, 1.3, 0);
            break;
        case 3:
            f[0] = pbeta(t, 2.0, 3.5, 1, 0);
            d = dbeta(t, 2.0, 3.5, 0);
            break;
        case 4:
            f[0] = pt(t, 5.0, 1, 0);
            d = dt(t, 5.0, 0);
            break;
        case 5:
            f[0] = pchisq(t, 3.0, 1, 0);
            d = dchisq(t, 3.0, 0);
            break;
        case 6:
            f[0] = pf(t, 4.0, 7.0, 1, 0);
            d = df(t, 4.0, 7.0, 0);
            break;
        case 7:
            f[0] = pweibull(t, 1.7, 1.2, 1, 0);
            d = dweibull(t, 1.7, 1.2, 0);
            break;
        case 8:
            f[0] = plogis(t, 0.3, 0.9, 1, 0);
            d = dlogis(t, 0.3, 0.9, 0);
            break;
        case 9:
            f[0] = pcauchy(t, -0.2, 0.6, 1, 0);
            d = dcauchy(t, -0.2, 0.6, 0);
            break;
        case 10:
            /* The parameter is a scale, not a rate: the density is exp(-t / 0.7) / 0.7, about
               0.297 at t = 1.1. */
            f[0] = pexp(t, 0.7, 1, 0);
            d = dexp(t, 0.7, 0);
            break;
        case 11:
            f[0] = lgammafn(t);
            d = digamma(t);
            break;
        case 12:
            f[0] = gammafn(t);
            d = gammafn(t) * digamma(t);
            break;
        case 13:
            f[0] = bessel_j(t, 0.0);
            d = -bessel_j(t, 1.0);
            break;
        case 14:
            f[0] = bessel_j(t, 1.0);
            /* The division needs a nonzero t; the point for this problem is 2.4. */
            d = bessel_j(t, 0.0) - bessel_j(t, 1.0) / t;
            break;
        case 15:
            f[0] = bessel_y(t, 0.0);
            d = -bessel_y(t, 1.0);
            break;
        case 16:
            /* The last argument 1.0 selects the unscaled Bessel function. The exponentially scaled
               form carries a factor exp(-t), for which I0' = I1 does not hold. */
            f[0] = bessel_i(t, 0.0, 1.0);
            d = bessel_i(t, 1.0, 1.0);
            break;
        /* Problem 17 lands here, so a further problem needs its own case label. */
        default:
            f[0] = bessel_k(t, 0.0, 1.0);
            d = -bessel_k(t, 1.0, 1.0);
            break;
    }
    jac[0] = jac2[0] = d;
}
