/* The utility library of the media framework against closed forms: its
   colour transfer functions (BT.709, sRGB, the logarithmic one, PQ and
   hybrid log-gamma, reached through the function pointer the library
   hands out) against their derivatives written out; its expression
   evaluator on two expressions of one variable against theirs; and its
   double-precision FFT of 8 points, whose Jacobian is the DFT matrix:
   out_j = sum_k in_k exp(-2 pi i j k / 8), so d Re out_j / d Re in_k =
   cos t, d Re out_j / d Im in_k = sin t, d Im out_j / d Re in_k = -sin t,
   d Im out_j / d Im in_k = cos t, t = 2 pi j k / 8. The closed forms,
   computed by the translated code, are the "hand-coded" derivatives. */
#include <math.h>
#include <stddef.h>
#include "libavutil/color_utils.h"
#include "libavutil/eval.h"
#include "libavutil/pixfmt.h"
#include "libavutil/tx.h"

#define NPOINT 7
#define NPROB 8
#define NFFT 8

static const char* const names[NPROB] = {"avutil/trc-bt709", "avutil/trc-srgb",       "avutil/trc-log",
                                         "avutil/trc-pq",    "avutil/trc-hlg",        "avutil/eval-sin-exp",
                                         "avutil/eval-pow",  "avutil/tx-double-fft-8"};

int glue_count(void) { return NPROB; }
const char* glue_name(int k) { return names[k]; }
void glue_dims(int k, int* n, int* m) { *n = *m = k == NPROB - 1 ? 2 * NFFT : 1; }
/* The points are the function's own (no static): under -p a unit's
   initialized statics are set by its initialization, which the bench's
   AD_Init does not call for the glue. */
void glue_x0(int k, double* x) {
    const double points[NPOINT] = {0.4, 0.3, 0.2, 100.0, 0.5, 0.7, 1.3};
    int i;
    if (k < NPOINT) {
        x[0] = points[k];
        return;
    }
    for (i = 0; i < 2 * NFFT; i++) x[i] = 0.25 * i - 0.1 * i * i + 0.5;
}

/* The transfer function of the characteristic trc at lc. */
static double trc(enum AVColorTransferCharacteristic c, double lc) {
    avpriv_trc_function fn = avpriv_get_trc_function_from_trc(c);
    return fn(lc);
}

static double eval1(const char* e, double x) {
    static const char* const vars[] = {"x", NULL};
    double v[1], r = 0.0;
    v[0] = x;
    av_expr_parse_and_eval(&r, e, vars, v, NULL, NULL, NULL, NULL, NULL, 0, NULL);
    return r;
}

static void fft(const double* x, double* f, double* jac) {
    AVTXContext* ctx = NULL;
    av_tx_fn fn;
    double scale = 1.0;
    AVComplexDouble in[NFFT], out[NFFT];
    int j, k;
    for (k = 0; k < NFFT; k++) {
        in[k].re = x[2 * k];
        in[k].im = x[2 * k + 1];
    }
    if (av_tx_init(&ctx, &fn, AV_TX_DOUBLE_FFT, 0, NFFT, &scale, 0) < 0) return;
    fn(ctx, out, in, sizeof(AVComplexDouble));
    av_tx_uninit(&ctx);
    for (j = 0; j < NFFT; j++) {
        f[2 * j] = out[j].re;
        f[2 * j + 1] = out[j].im;
        for (k = 0; k < NFFT; k++) {
            double t = 2.0 * M_PI * j * k / NFFT, c = cos(t), s = sin(t);
            jac[(2 * j) * 2 * NFFT + 2 * k] = c;
            jac[(2 * j) * 2 * NFFT + 2 * k + 1] = s;
            jac[(2 * j + 1) * 2 * NFFT + 2 * k] = -s;
            jac[(2 * j + 1) * 2 * NFFT + 2 * k + 1] = c;
        }
    }
}

void glue_eval(int k, const double* x, double* f, double* jac, double* jac2) {
    double t = x[0], d = 0.0;
    int i;
    switch (k) {
        case 0: /* a t^0.45 - (a - 1) above the linear segment */
            f[0] = trc(AVCOL_TRC_BT709, t);
            d = 1.099296826809442 * 0.45 * pow(t, -0.55);
            break;
        case 1:
            f[0] = trc(AVCOL_TRC_IEC61966_2_1, t);
            d = 1.055 / 2.4 * pow(t, 1.0 / 2.4 - 1.0);
            break;
        case 2: /* 1 + log10(t) / 2 */
            f[0] = trc(AVCOL_TRC_LOG, t);
            d = 1.0 / (2.0 * t * log(10.0));
            break;
        case 3: { /* ((c1 + c2 u) / (1 + c3 u))^m, u = (t / 10000)^n */
            const double c1 = 3424.0 / 4096.0, c2 = 32.0 * 2413.0 / 4096.0, c3 = 32.0 * 2392.0 / 4096.0;
            const double m = 128.0 * 2523.0 / 4096.0, n = 0.25 * 2610.0 / 4096.0;
            double l = t / 10000.0, u = pow(l, n), q = (c1 + c2 * u) / (1.0 + c3 * u);
            f[0] = trc(AVCOL_TRC_SMPTE2084, t);
            d = m * pow(q, m - 1.0) * (c2 - c1 * c3) / ((1.0 + c3 * u) * (1.0 + c3 * u)) * n *
                pow(l, n - 1.0) / 10000.0;
            break;
        }
        case 4: /* a log(12 t - b) + c above 1/12 */
            f[0] = trc(AVCOL_TRC_ARIB_STD_B67, t);
            d = 0.17883277 * 12.0 / (12.0 * t - 0.28466892);
            break;
        case 5:
            f[0] = eval1("x*sin(x)+exp(-x*x)", t);
            d = sin(t) + t * cos(t) - 2.0 * t * exp(-t * t);
            break;
        case 6:
            f[0] = eval1("pow(x,2.5)+sqrt(x)/(1+x)", t);
            d = 2.5 * pow(t, 1.5) + (0.5 / sqrt(t) * (1.0 + t) - sqrt(t)) / ((1.0 + t) * (1.0 + t));
            break;
        default:
            fft(x, f, jac);
            for (i = 0; i < 4 * NFFT * NFFT; i++) jac2[i] = jac[i];
            return;
    }
    jac[0] = jac2[0] = d;
}
