/* Attributes judged where the compiler sees them: those of the header's
   branches not taken and of its unused macro change nothing; kept ones are
   written back (the constructor still runs before main and sets the
   scale), optimization promises on functions whose translation writes
   derivative objects (const, pure) are dropped. The header is reached by a
   computed include and a plain one, and the lines after its skipped
   #define stay where they were. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.05 -0.5
// E2E-INCLUDE: inc
// E2E-REFUSED: -m assoc !-j: user.c, line 28: the active parameter v of attr_weak_twice is passed by value
#define ATTR_HEADER "attrlib.h"
#include ATTR_HEADER
#include "attrlib.h"
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static int scale_ready;

__attribute__((constructor)) static void setup_scale(void) { scale_ready = 3; }

static int spare(void) __attribute__((unused));
static int spare(void) { return 1; }

__attribute__((used, noinline, cold)) static int noted(int k) { return k + 1; }

__attribute__((weak)) double attr_weak_twice(double v) { return 2.0 * v; }

double attr_norm2(const struct attr_pt *p) { return p->x * p->x + p->y * p->y; }

__attribute__((const, always_inline, hot)) static inline double cube(double v) { return v * v * v; }

__attribute__((noreturn)) static void give_up(const char *why) __attribute__((format(printf, 1, 0)));
static void give_up(const char *why)
{
    fputs(why, stderr);
    exit(2);
}

__attribute__((warn_unused_result, returns_nonnull, malloc)) static double *cells(int n)
{
    double *p = malloc((size_t) n * sizeof *p);
    if (p == NULL) give_up("no memory\n");
    return p;
}

__attribute__((sentinel)) static int count_args(const char *first, ...) { return 1 + (first != NULL); }

static double pick(int k, double a, double b)
{
    double r = 0.0;
    switch (k) {
    case 0:
        r += a;
        __attribute__((fallthrough));
    case 1:
        r += b;
        break;
    default:
        r = a * b;
    }
    return r;
}

/* Alignments are written on the objects: at least what was asked. */
static double unit_gain __attribute__((aligned(64))) = 1.0;

double F(double *x)
{
    struct attr_pt p;
    double *c = cells(2);
    double r;
    double w[2] __attribute__((aligned(32)));
    int unused_local __attribute__((unused)) = noted(1);
    p.x = x[0];
    p.y = x[1];
    c[0] = attr_norm2(&p);
    c[1] = cube(x[0]) + attr_weak_twice(x[1]);
    r = scale_ready * c[0] + c[1] + pick(count_args("a", "b", (char *) NULL) - 2, x[0], x[1]) * M_PI;
    free(c);
    if ((uintptr_t) (void *) w % 32 != 0 || (uintptr_t) (void *) &unit_gain % 64 != 0)
        give_up("an alignment was lost\n");
    w[0] = r;
    w[1] = unit_gain;
    return w[0] * w[1];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 3 * 2 * x[0] + 3 * x[0] * x[0] + M_PI;
    g[1] = 3 * 2 * x[1] + 2.0 + M_PI;
}
#endif
