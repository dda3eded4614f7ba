/* The -p hooks' definitions, included by the harness's main after
   ad_deriv.h (they need DERIV_TYPE). */
#include <stdio.h>
#include <math.h>
#include <stdlib.h>
/* The live derivative objects, made by an init call and not yet released. */
static struct e2e_object {
    /* A live object covers the bytes from p up to, but not including, p + size. The what and file
       strings are kept as pointers, so they must outlive the entry; the macros pass literals. */
    char *p;
    size_t size;
    const char *what, *file;
    int line;
} e2e_live[4096];
/* Slots 0 to e2e_nlive - 1 are in use, in no fixed order, since a release moves the last entry
   into the gap. */
static int e2e_nlive;
static long e2e_inits, e2e_finals, e2e_params;

/* Does not return: callers go on after it without a check of their own. */
static void e2e_fail(const char *call, const char *what, const char *file, int line, const char *why)
{
    fprintf(stderr, "%s(%s) at %s:%d: %s\n", call, what, file, line, why);
    exit(3);
}

/* Each element's derivatives set to v; size must hold whole active objects. */
static void e2e_fill(const char *call, void *p, size_t size, double v, const char *what, const char *file, int line)
{
    size_t n, i;
    int k;
    /* Zero needs its own test because its remainder is zero too. With a 16-byte DERIV_TYPE, 48
       bytes pass as three elements and 40 are refused. */
    if (size == 0 || size % sizeof(DERIV_TYPE) != 0)
        e2e_fail(call, what, file, line, "not an active object or array of them");
    n = size / sizeof(DERIV_TYPE);
    for (i = 0; i < n; i++)
        for (k = 0; k < ad_GRAD_MAX; k++) DERIV_grad(((DERIV_TYPE *)p)[i])[k] = v;
}

static void e2e_make(void *p, size_t size, const char *what, const char *file, int line, double fill)
{
    char *c = (char *)p;
    int i;
    /* Two ranges overlap when each starts before the other ends, so adjacent objects pass while an
       element inside a live array is caught. */
    for (i = 0; i < e2e_nlive; i++)
        if (c < e2e_live[i].p + e2e_live[i].size && e2e_live[i].p < c + size) {
            static char why[300];
            snprintf(why, sizeof why, "made again while live (made for %s at %s:%d)", e2e_live[i].what,
                     e2e_live[i].file, e2e_live[i].line);
            e2e_fail("AD_VAR_INIT", what, file, line, why);
        }
    if (e2e_nlive == (int)(sizeof e2e_live / sizeof e2e_live[0]))
        e2e_fail("AD_VAR_INIT", what, file, line, "more live objects than the hooks hold");
    e2e_fill("AD_VAR_INIT", p, size, fill, what, file, line);
    e2e_live[e2e_nlive].p = c;
    e2e_live[e2e_nlive].size = size;
    e2e_live[e2e_nlive].what = what;
    e2e_live[e2e_nlive].file = file;
    e2e_live[e2e_nlive].line = line;
    e2e_nlive++;
    e2e_inits++;
}

void e2e_var_init(void *p, size_t size, const char *what, const char *file, int line)
{
    e2e_make(p, size, what, file, line, 0.0);
}

void e2e_var_init_fresh(void *p, size_t size, const char *what, const char *file, int line)
{
    size_t i;
    /* This call comes first because it checks the size, so the loop below covers whole objects
       only. */
    e2e_make(p, size, what, file, line, NAN);
    /* Storage made anew holds no value either. */
    for (i = 0; i < size / sizeof(DERIV_TYPE); i++) DERIV_val(((DERIV_TYPE *)p)[i]) = NAN;
}

void e2e_var_final(void *p, size_t size, const char *what, const char *file, int line)
{
    int i;
    /* The match is on the exact start address; a pointer into the middle of a live array counts as
       not live. */
    for (i = e2e_nlive - 1; i >= 0; i--)
        if (e2e_live[i].p == (char *)p) break;
    if (i < 0) e2e_fail("AD_VAR_FINAL", what, file, line, "released but not live");
    if (e2e_live[i].size != size) e2e_fail("AD_VAR_FINAL", what, file, line, "released with another size than made");
    /* NaN makes a derivative read after release spread into the results instead of passing as a
       plausible number. */
    e2e_fill("AD_VAR_FINAL", p, size, NAN, what, file, line);
    /* The last entry fills the gap: with three live and i = 0, entry 2 moves to slot 0 and the
       count drops to 2. */
    e2e_live[i] = e2e_live[--e2e_nlive];
    e2e_finals++;
}

void e2e_param_init(void *p, size_t size, const char *what, const char *file, int line)
{
    int i;
    char *c = (char *)p;
    if (size == 0 || size % sizeof(DERIV_TYPE) != 0)
        e2e_fail("AD_PARAM_INIT", what, file, line, "not an active parameter");
    /* Parameters are checked against the table but never entered in it, so they need no release. */
    for (i = 0; i < e2e_nlive; i++)
        if (c < e2e_live[i].p + e2e_live[i].size && e2e_live[i].p < c + size)
            e2e_fail("AD_PARAM_INIT", what, file, line, "a live variable's object");
    e2e_params++;
}

static void e2e_hooks_done(void)
{
    FILE *f;
    int i;
    for (i = 0; i < e2e_nlive; i++)
        fprintf(stderr, "%s made at %s:%d is still live after AD_Final\n", e2e_live[i].what, e2e_live[i].file,
                e2e_live[i].line);
    if (e2e_nlive > 0) exit(3);
    if (e2e_inits != e2e_finals) {
        fprintf(stderr, "%ld inits, %ld finals\n", e2e_inits, e2e_finals);
        exit(3);
    }
    /* Reached only when nothing is live and the counts agree, so one number serves for both made
       and released. */
    f = fopen("e2e_hooks.count", "w");
    if (f) {
        fprintf(f, "-p hooks: %ld made and released, %ld parameters\n", e2e_inits, e2e_params);
        fclose(f);
    }
}
