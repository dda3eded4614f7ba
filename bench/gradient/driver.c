/* Times the gradients of rosen and bvp (functions.c) at n = ad_GRAD_MAX:
 * tavo's generated forward-mode code against the hand-written analytic
 * gradient, the hand-written vector tangent code and, when built with
 * HAVE_ADOLC or HAVE_SACADO, the libraries' forward modes. Every method's
 * gradient is checked against the analytic one before it is timed.
 *
 *   driver [SAMPLES]
 *
 * prints one row per function and method: seconds per gradient (median of
 * SAMPLES samples, each long enough for the clock) and the ratio to the
 * hand-written vector tangent code. Exit status 1 when a gradient is wrong. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "ad_deriv.h"
#include "hand.h"
#include "methods.h"

#define N ad_GRAD_MAX

void rosen(DERIV_TYPE* r, int n, DERIV_TYPE* x);
void bvp(DERIV_TYPE* r, int n, DERIV_TYPE* x);

static double point[N];
static double work[2 * N];
static DERIV_TYPE* active;

static void plain_prepare(int fn, int n, const double* x)
{
    (void)fn;
    memcpy(point, x, sizeof(double) * n);
}

static double analytic_grad(int fn, int n, double* g)
{
    return fn ? bvp_grad_analytic(n, point, g) : rosen_grad_analytic(n, point, g);
}

static double tangent_grad(int fn, int n, double* g)
{
    return fn ? bvp_grad_tangent(n, point, g, work) : rosen_grad_tangent(n, point, g, work);
}

/* The user's seeding: x[i] carries the unit direction e_i. */
static void tavo_prepare(int fn, int n, const double* x)
{
    int i, k;
    (void)fn;
    if (!active) active = malloc(sizeof(DERIV_TYPE) * N);
    for (i = 0; i < n; i++) {
        DERIV_val(active[i]) = x[i];
        for (k = 0; k < N; k++) DERIV_grad(active[i])[k] = i == k;
    }
}

static double tavo_grad(int fn, int n, double* g)
{
    DERIV_TYPE r;
    if (fn)
        bvp(&r, n, active);
    else
        rosen(&r, n, active);
    memcpy(g, DERIV_grad(r), sizeof(double) * n);
    return DERIV_val(r);
}

struct method {
    const char* name;
    void (*prepare)(int, int, const double*);
    double (*grad)(int, int, double*);
};

static const struct method methods[] = {
    {"hand tangent", plain_prepare, tangent_grad},
    {"analytic", plain_prepare, analytic_grad},
    {"tavo", tavo_prepare, tavo_grad},
#ifdef HAVE_ADOLC
    {"ADOL-C fov", adolc_prepare, adolc_grad},
#endif
#ifdef HAVE_SACADO
    {"Sacado DFad", sacado_dfad_prepare, sacado_dfad_grad},
    {"Sacado SFad", sacado_sfad_prepare, sacado_sfad_grad},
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

/* Seconds per call, the median over samples of at least 20 ms each, so
 * that a busy machine's interruptions fall into a few samples. */
static double timeit(const struct method* m, int fn, int n, double* g, int samples)
{
    double t[101];
    double s = 0.0, t0;
    long reps = 1, r;
    int k;
    for (;;) {
        t0 = now();
        for (r = 0; r < reps; r++) s += m->grad(fn, n, g);
        if (now() - t0 >= 0.02) break;
        reps *= 2;
    }
    for (k = 0; k < samples; k++) {
        t0 = now();
        for (r = 0; r < reps; r++) s += m->grad(fn, n, g);
        t[k] = (now() - t0) / reps;
    }
    sink = s;
    qsort(t, samples, sizeof(double), cmp);
    return t[samples / 2];
}

int main(int argc, char** argv)
{
    static const char* fname[] = {"rosen", "bvp"};
    static double x[N], g[N], ga[N];
    int samples = argc > 1 ? atoi(argv[1]) : 11;
    int nm = sizeof methods / sizeof methods[0];
    int n = N, fn, i, j, bad = 0;

    if (samples < 1) samples = 1;
    if (samples > 101) samples = 101;
    AD_Init();
    for (fn = 0; fn < 2; fn++) {
        double base = 0.0, fa, f, scale = 1.0, err;
        /* The usual starting points of both problems. */
        for (i = 0; i < n; i++) {
            double t = (i + 1.0) / (n + 1);
            x[i] = fn ? t * (t - 1.0) : (i % 2 ? 1.0 : -1.2);
        }
        fa = fn ? bvp_grad_analytic(n, x, ga) : rosen_grad_analytic(n, x, ga);
        for (i = 0; i < n; i++)
            if (fabs(ga[i]) > scale) scale = fabs(ga[i]);
        for (j = 0; j < nm; j++) {
            const struct method* m = &methods[j];
            double sec;
            m->prepare(fn, n, x);
            memset(g, 0, sizeof g);
            f = m->grad(fn, n, g);
            err = fabs(f - fa) / (fabs(fa) > 1 ? fabs(fa) : 1);
            for (i = 0; i < n; i++)
                if (fabs(g[i] - ga[i]) / scale > err) err = fabs(g[i] - ga[i]) / scale;
            if (!(err <= 1e-10)) {
                for (i = 0; i < n && fabs(g[i] - ga[i]) <= 1e-10 * scale; i++) {}
                printf("%-6s %5d  %-13s  *** WRONG GRADIENT: relative error %.3g; "
                       "f %.17g (analytic %.17g)",
                       fname[fn], n, m->name, err, f, fa);
                if (i < n) printf(", d/dx%d %.17g (analytic %.17g)", i, g[i], ga[i]);
                printf(" ***\n");
                bad = 1;
                continue;
            }
            sec = timeit(m, fn, n, g, samples);
            if (j == 0) base = sec;
            printf("%-6s %5d  %-13s  %11.3e  %8.2f\n", fname[fn], n, m->name, sec,
                   base > 0 ? sec / base : 0.0);
            fflush(stdout);
        }
    }
    AD_Final();
    free(active);
    return bad;
}
