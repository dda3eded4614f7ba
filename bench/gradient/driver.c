/* Times the derivatives of the functions of functions.c in P = ad_GRAD_MAX
 * directions: tavo's generated forward-mode code against the hand-written
 * analytic gradient, the hand-written vector tangent code and, when built
 * with HAVE_ADOLC or HAVE_SACADO, the libraries' forward modes. tavo's
 * code comes translated by default and with -b 1 (statements in groups). rosen, bvp
 * (plain and annotated, see functions.c) and stencil take 1000 inputs, the
 * first P of them seeded with the unit directions; kinetics (4 inputs, 4
 * values) runs when P is at most 4. Every method's derivatives are checked
 * against the analytic ones before they are timed.
 *
 *   driver [SAMPLES]
 *
 * prints one row per function and method: processor seconds per seeding and
 * per propagation (each the median of SAMPLES samples, each long enough for
 * the clock) and the ratio of the propagation time, and of both together, to
 * Sacado SFad's (to the hand tangent's when SFad is not built). The samples
 * are taken in rounds, each round one sample of every method, in turn, so
 * that a change in the machine's load falls on all of them alike. Exit
 * status 1 when a derivative is wrong. */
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
#define MAXSAMPLES 101

/* tavo's translations of functions.c: plain and annotated, by default and
 * with -b 1 (the functions renamed so that all of them link). */
void rosen(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp_annotated(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void stencil(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void kinetics(DERIV_TYPE* c, DERIV_TYPE* dc);
void rosen_grouped(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp_grouped(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp_annotated_grouped(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void stencil_grouped(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void kinetics_grouped(DERIV_TYPE* c, DERIV_TYPE* dc);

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
    switch (fn) {
    case FN_KINETICS:
        kinetics_jac_analytic(point, y, K);
        for (i = 0; i < 4; i++)
            for (k = 0; k < p; k++) J[i * p + k] = K[i][k];
        return;
    case FN_ROSEN:
        y[0] = rosen_grad_analytic(n, point, g);
        break;
    case FN_STENCIL:
        y[0] = stencil_grad_analytic(n, point, g);
        break;
    default:
        y[0] = bvp_grad_analytic(n, point, g);
    }
    memcpy(J, g, sizeof(double) * p);
}

static void tangent_propagate(int fn, int n, int p, double* y, double* J)
{
    switch (fn) {
    case FN_ROSEN:
        y[0] = rosen_grad_tangent(n, p, point, J, work);
        break;
    case FN_STENCIL:
        y[0] = stencil_grad_tangent(n, p, point, J, work);
        break;
    default:
        y[0] = bvp_grad_tangent(n, p, point, J, work);
    }
}

/* The user's seeding, the fastest way to write it: every gradient cleared at
 * once, then x[i] given the unit direction e_i, for i < p. */
static void tavo_seed(int fn, int n, int p, const double* x)
{
    int i;
    (void)fn;
    memset(active, 0, sizeof(DERIV_TYPE) * n);
    for (i = 0; i < n; i++) DERIV_val(active[i]) = x[i];
    for (i = 0; i < n && i < p; i++) DERIV_grad(active[i])[i] = 1.0;
}

/* A gradient read out whole, as its user knows its size (p is P): with the
 * size known only at run time each row was a call of the library's memcpy,
 * a third of kinetics' time at one direction. */
static void read_out(int m, int p, double* y, double* J)
{
    int i;
    for (i = 0; i < m; i++) {
        y[i] = DERIV_val(results[i]);
        memcpy(J + i * p, DERIV_grad(results[i]), sizeof DERIV_grad(results[i]));
    }
}

/* The translated functions called by name in a switch on the function, as
 * the libraries' propagations call theirs: through a table of pointers each
 * of tavo's propagations was a second indirect call, on a 20 ns kinetics
 * Jacobian at one direction. */
static void tavo_propagate(int fn, int n, int p, double* y, double* J)
{
    switch (fn) {
    case FN_KINETICS:
        kinetics(active, results);
        read_out(4, p, y, J);
        return;
    case FN_ROSEN:
        rosen(&results[0], n, active);
        break;
    case FN_BVP:
        bvp(&results[0], n, active);
        break;
    case FN_BVP_ANNOTATED:
        bvp_annotated(&results[0], n, active);
        break;
    default:
        stencil(&results[0], n, active);
    }
    read_out(1, p, y, J);
}

static void tavo_grouped_propagate(int fn, int n, int p, double* y, double* J)
{
    switch (fn) {
    case FN_KINETICS:
        kinetics_grouped(active, results);
        read_out(4, p, y, J);
        return;
    case FN_ROSEN:
        rosen_grouped(&results[0], n, active);
        break;
    case FN_BVP:
        bvp_grouped(&results[0], n, active);
        break;
    case FN_BVP_ANNOTATED:
        bvp_annotated_grouped(&results[0], n, active);
        break;
    default:
        stencil_grouped(&results[0], n, active);
    }
    read_out(1, p, y, J);
}

struct method {
    const char* name;
    void (*seed)(int, int, int, const double*);
    void (*propagate)(int, int, int, double*, double*);
    int scalarOnly; /* not for kinetics */
};

static const struct method methods[] = {
    {"hand tangent", plain_seed, tangent_propagate, 1},
    {"analytic", plain_seed, analytic_propagate, 0},
    {"tavo", tavo_seed, tavo_propagate, 0},
    {"tavo -b 1", tavo_seed, tavo_grouped_propagate, 0},
#ifdef HAVE_ADOLC
    {"ADOL-C fov", adolc_seed, adolc_propagate, 0},
#endif
#ifdef HAVE_SACADO
    {"Sacado DFad", sacado_dfad_seed, sacado_dfad_propagate, 0},
    {"Sacado SFad", sacado_sfad_seed, sacado_sfad_propagate, 0},
#endif
};
#define NM ((int)(sizeof methods / sizeof methods[0]))

/* Processor time of this process: what other work on the machine disturbs
 * least. */
static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

static int cmp(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

volatile double sink;

/* Seconds per call of reps calls of the seeding (which = 0) or the
 * propagation; the sum of the first values keeps the compiler from dropping
 * them. */
static double sample(const struct method* m, int which, int fn, int n, const double* x, double* y, double* J,
                     long reps)
{
    double s = 0.0, t0 = now();
    long r;
    for (r = 0; r < reps; r++) {
        if (which)
            m->propagate(fn, n, P, y, J);
        else
            m->seed(fn, n, P, x);
        s += y[0];
    }
    t0 = now() - t0;
    sink = s;
    return t0 / reps;
}

/* The number of calls that takes at least 10 ms. */
static long calibrate(const struct method* m, int which, int fn, int n, const double* x, double* y, double* J)
{
    long reps = 1;
    while (sample(m, which, fn, n, x, y, J, reps) * reps < 0.01) reps *= 2;
    return reps;
}

int main(int argc, char** argv)
{
    static const char* fname[FN_COUNT] = {"rosen", "bvp", "bvp ann.", "stencil", "kinetics"};
    static double x[NBIG], y[4], ya[4], J[4 * P], Ja[4 * P];
    static double t[NM][2][MAXSAMPLES];
    long reps[NM][2];
    int ok[NM];
    int samples = argc > 1 ? atoi(argv[1]) : 11;
    int fn, i, j, k, bad = 0;

    if (samples < 1) samples = 1;
    if (samples > MAXSAMPLES) samples = MAXSAMPLES;
    AD_Init();
    for (fn = 0; fn < FN_COUNT; fn++) {
        int n = fn == FN_KINETICS ? 4 : NBIG, m = fn == FN_KINETICS ? 4 : 1, base = -1;
        double scale = 1.0, err, seedt[NM], prop[NM];
        if (fn == FN_KINETICS && P > 4) break;
        /* The usual starting points of rosen and bvp, a wave for the stencil;
         * positive concentrations. */
        for (i = 0; i < n; i++) {
            double s = (i + 1.0) / (n + 1);
            x[i] = fn == FN_KINETICS ? 0.3 + 0.25 * i
                 : fn == FN_ROSEN    ? (i % 2 ? 1.0 : -1.2)
                 : fn == FN_STENCIL  ? sin(7.0 * s) + s * s
                                     : s * (s - 1.0);
        }
        plain_seed(fn, n, P, x);
        analytic_propagate(fn, n, P, ya, Ja);
        for (i = 0; i < m * P; i++)
            if (fabs(Ja[i]) > scale) scale = fabs(Ja[i]);
        for (j = 0; j < NM; j++) {
            const struct method* me = &methods[j];
            ok[j] = 0;
            if (me->scalarOnly && fn == FN_KINETICS) continue;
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
            ok[j] = 1;
            reps[j][0] = calibrate(me, 0, fn, n, x, y, J);
            reps[j][1] = calibrate(me, 1, fn, n, x, y, J);
            if (strcmp(me->name, "Sacado SFad") == 0 || base < 0) base = j;
        }
        /* Rounds: every method once per round, forwards and backwards in
         * turn. */
        for (k = 0; k < samples; k++)
            for (i = 0; i < NM; i++) {
                j = k % 2 ? NM - 1 - i : i;
                if (!ok[j]) continue;
                t[j][0][k] = sample(&methods[j], 0, fn, n, x, y, J, reps[j][0]);
                t[j][1][k] = sample(&methods[j], 1, fn, n, x, y, J, reps[j][1]);
            }
        for (j = 0; j < NM; j++) {
            if (!ok[j]) continue;
            qsort(t[j][0], samples, sizeof(double), cmp);
            qsort(t[j][1], samples, sizeof(double), cmp);
            seedt[j] = t[j][0][samples / 2];
            prop[j] = t[j][1][samples / 2];
        }
        for (j = 0; j < NM; j++) {
            if (!ok[j]) continue;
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
