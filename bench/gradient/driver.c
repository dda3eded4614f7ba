/* Times the derivatives of rosen, bvp and kinetics (functions.c) in
 * P = ad_GRAD_MAX directions: tavo's generated forward-mode code against the
 * hand-written analytic gradient, the hand-written vector tangent code and,
 * when built with HAVE_ADOLC or HAVE_SACADO, the libraries' forward modes.
 * rosen and bvp take 1000 inputs, the first P of them seeded with the unit
 * directions; kinetics (4 inputs, 4 values) runs when P is at most 4. Every
 * method's derivatives are checked against the analytic ones before they
 * are timed.
 *
 *   driver [SAMPLES]
 *
 * prints one row per function and method: seconds per seeding and per
 * propagation (each the median of SAMPLES samples, each long enough for the
 * clock) and the ratio of the propagation time, and of both together, to
 * Sacado SFad's (to the hand tangent's when SFad is not built). Exit status
 * 1 when a derivative is wrong. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "ad_deriv.h"
#include "hand.h"
#include "methods.h"

#define P ad_GRAD_MAX
#define NBIG 1000

void rosen(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void kinetics(DERIV_TYPE* c, DERIV_TYPE* dc);

static double point[NBIG];
static double work[2 * P];
static DERIV_TYPE active[NBIG];
static DERIV_TYPE results[4];

static void plain_seed(int fn, int n, int p, const double* x)
{
    (void)fn;
    (void)p;
    memcpy(point, x, sizeof(double) * n);
}

static void analytic_propagate(int fn, int n, int p, double* y, double* J)
{
    double g[NBIG], K[4][4];
    int i, k;
    if (fn == 2) {
        kinetics_jac_analytic(point, y, K);
        for (i = 0; i < 4; i++)
            for (k = 0; k < p; k++) J[i * p + k] = K[i][k];
        return;
    }
    y[0] = fn ? bvp_grad_analytic(n, point, g) : rosen_grad_analytic(n, point, g);
    memcpy(J, g, sizeof(double) * p);
}

static void tangent_propagate(int fn, int n, int p, double* y, double* J)
{
    y[0] = fn ? bvp_grad_tangent(n, p, point, J, work) : rosen_grad_tangent(n, p, point, J, work);
}

/* The user's seeding: x[i] carries the unit direction e_i, for i < p. */
static void tavo_seed(int fn, int n, int p, const double* x)
{
    int i, k;
    (void)fn;
    for (i = 0; i < n; i++) {
        DERIV_val(active[i]) = x[i];
        for (k = 0; k < p; k++) DERIV_grad(active[i])[k] = i == k;
    }
}

static void tavo_propagate(int fn, int n, int p, double* y, double* J)
{
    int i, m = 1;
    if (fn == 2) {
        kinetics(active, results);
        m = 4;
    } else if (fn) {
        bvp(&results[0], n, active);
    } else {
        rosen(&results[0], n, active);
    }
    for (i = 0; i < m; i++) {
        y[i] = DERIV_val(results[i]);
        memcpy(J + i * p, DERIV_grad(results[i]), sizeof(double) * p);
    }
}

struct method {
    const char* name;
    void (*seed)(int, int, int, const double*);
    void (*propagate)(int, int, int, double*, double*);
    int scalarOnly; /* rosen and bvp only */
};

static const struct method methods[] = {
    {"hand tangent", plain_seed, tangent_propagate, 1},
    {"analytic", plain_seed, analytic_propagate, 0},
    {"tavo", tavo_seed, tavo_propagate, 0},
#ifdef HAVE_ADOLC
    {"ADOL-C fov", adolc_seed, adolc_propagate, 0},
#endif
#ifdef HAVE_SACADO
    {"Sacado DFad", sacado_dfad_seed, sacado_dfad_propagate, 0},
    {"Sacado SFad", sacado_sfad_seed, sacado_sfad_propagate, 0},
#endif
};

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

static int cmp(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

volatile double sink;

/* reps calls of the seeding (which = 0) or the propagation; the sum of the
 * first values keeps the compiler from dropping them. */
static double repeat(const struct method* m, int which, int fn, int n, const double* x, double* y, double* J,
                     long reps)
{
    double s = 0.0;
    long r;
    for (r = 0; r < reps; r++) {
        if (which)
            m->propagate(fn, n, P, y, J);
        else
            m->seed(fn, n, P, x);
        s += y[0];
    }
    return s;
}

/* Seconds per call of the seeding (which = 0) or the propagation, the
 * median over samples of at least 20 ms each, so that a busy machine's
 * interruptions fall into a few samples. */
static double timeit(const struct method* m, int which, int fn, int n, const double* x, double* y,
                     double* J, int samples)
{
    double t[101];
    double s = 0.0, t0;
    long reps = 1;
    int k;
    for (;;) {
        t0 = now();
        s += repeat(m, which, fn, n, x, y, J, reps);
        if (now() - t0 >= 0.02) break;
        reps *= 2;
    }
    for (k = 0; k < samples; k++) {
        t0 = now();
        s += repeat(m, which, fn, n, x, y, J, reps);
        t[k] = (now() - t0) / reps;
    }
    sink = s;
    qsort(t, samples, sizeof(double), cmp);
    return t[samples / 2];
}

int main(int argc, char** argv)
{
    static const char* fname[] = {"rosen", "bvp", "kinetics"};
    static double x[NBIG], y[4], ya[4], J[4 * P], Ja[4 * P];
    double seedt[sizeof methods / sizeof methods[0]], prop[sizeof methods / sizeof methods[0]];
    int samples = argc > 1 ? atoi(argv[1]) : 11;
    int nm = sizeof methods / sizeof methods[0];
    int fn, i, j, bad = 0;

    if (samples < 1) samples = 1;
    if (samples > 101) samples = 101;
    AD_Init();
    for (fn = 0; fn < 3; fn++) {
        int n = fn == 2 ? 4 : NBIG, m = fn == 2 ? 4 : 1, base = -1;
        double scale = 1.0, err;
        if (fn == 2 && P > 4) break;
        /* The usual starting points of rosen and bvp; positive
         * concentrations. */
        for (i = 0; i < n; i++) {
            double t = (i + 1.0) / (n + 1);
            x[i] = fn == 2 ? 0.3 + 0.25 * i : fn ? t * (t - 1.0) : (i % 2 ? 1.0 : -1.2);
        }
        plain_seed(fn, n, P, x);
        analytic_propagate(fn, n, P, ya, Ja);
        for (i = 0; i < m * P; i++)
            if (fabs(Ja[i]) > scale) scale = fabs(Ja[i]);
        for (j = 0; j < nm; j++) {
            const struct method* me = &methods[j];
            prop[j] = -1.0;
            if (me->scalarOnly && fn == 2) continue;
            me->seed(fn, n, P, x);
            memset(J, 0, sizeof J);
            me->propagate(fn, n, P, y, J);
            err = 0.0;
            for (i = 0; i < m; i++) {
                double e = fabs(y[i] - ya[i]) / (fabs(ya[i]) > 1 ? fabs(ya[i]) : 1);
                if (!(e <= err)) err = e;
            }
            for (i = 0; i < m * P; i++)
                if (!(fabs(J[i] - Ja[i]) / scale <= err)) err = fabs(J[i] - Ja[i]) / scale;
            if (!(err <= 1e-10)) {
                printf("%-8s %5d  %-13s  *** WRONG DERIVATIVE: relative error %.3g ***\n", fname[fn], P,
                       me->name, err);
                bad = 1;
                continue;
            }
            seedt[j] = timeit(me, 0, fn, n, x, y, J, samples);
            prop[j] = timeit(me, 1, fn, n, x, y, J, samples);
            if (strcmp(me->name, "Sacado SFad") == 0 || base < 0) base = j;
        }
        for (j = 0; j < nm; j++) {
            if (prop[j] < 0) continue;
            printf("%-8s %5d  %-13s  %11.3e  %11.3e  %8.2f  %8.2f  %s\n", fname[fn], P, methods[j].name,
                   seedt[j], prop[j], base >= 0 ? prop[j] / prop[base] : 0.0,
                   base >= 0 ? (seedt[j] + prop[j]) / (seedt[base] + prop[base]) : 0.0,
                   base >= 0 ? methods[base].name : "");
        }
        fflush(stdout);
    }
    AD_Final();
    return bad;
}
