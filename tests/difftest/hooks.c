/* The hooks of hooks.h, compiled with the ad_deriv.h of the translation. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "hooks.h"
#include "ad_deriv.h"

/* Grows with the objects alive: a deep recursion holds many. */
static struct live_obj {
    char *p;
    size_t n;
    const char *what;
} *live;
static int nlive, maxlive, inits, finals, params, errors;
static char first[256];

static void fail(const char *msg, const char *what)
{
    if (!errors++) snprintf(first, sizeof first, "%s %s", msg, what);
}

/* Every derivative of the DERIV_TYPE objects in [p, p + n) set to v. */
static void set_grads(void *p, size_t n, double v)
{
    DERIV_TYPE *d = (DERIV_TYPE *)p;
    size_t i;
    int k;
    if (n % sizeof(DERIV_TYPE)) return;
    for (i = 0; i < n / sizeof(DERIV_TYPE); i++)
        for (k = 0; k < ad_GRAD_MAX; k++) DERIV_grad(d[i])[k] = v;
}

void dt_hook_init(void *p, size_t n, const char *what, int array)
{
    int i;
    char *c = (char *)p;
    inits++;
    if (n % sizeof(DERIV_TYPE)) fail(array ? "AD_ARRAY_INIT of no active array:" : "AD_VAR_INIT of no active object:", what);
    for (i = 0; i < nlive; i++)
        if (c < live[i].p + live[i].n && live[i].p < c + n) {
            fail("created while alive:", what);
            return;
        }
    if (nlive == maxlive) {
        int grown = maxlive ? 2 * maxlive : 1024;
        struct live_obj *more = (struct live_obj *)realloc(live, (size_t)grown * sizeof *live);
        if (!more) {
            fail("more objects alive than the hooks hold:", what);
            return;
        }
        live = more;
        maxlive = grown;
    }
    live[nlive].p = c;
    live[nlive].n = n;
    live[nlive].what = what;
    nlive++;
    /* Storage made anew holds no derivative: the translation must give
       each object its own before reading it. */
    set_grads(p, n, NAN);
}

void dt_hook_final(void *p, size_t n, const char *what, int array)
{
    int i;
    (void)array;
    finals++;
    for (i = nlive - 1; i >= 0; i--)
        if (live[i].p == (char *)p && live[i].n == n) {
            live[i] = live[--nlive];
            set_grads(p, n, NAN);
            return;
        }
    fail("released while not alive:", what);
}

void dt_hook_param(void *p, size_t n, const char *what)
{
    (void)p;
    (void)n;
    (void)what;
    params++;
}

int dt_hooks_check(void)
{
    if (nlive) fail("alive at the end:", live[0].what);
    fprintf(stderr, "hooks: %d created, %d released, %d parameters\n", inits, finals, params);
    if (errors) fprintf(stderr, "hooks error: %s\n", first);
    return errors != 0;
}
