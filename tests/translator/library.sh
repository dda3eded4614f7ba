#!/bin/sh
# A synthetic library of many units, each holding idioms of real C
# libraries, translated on the README's per-file road: each unit in a tavo
# run of its own with -t, and the program's AD_Init/AD_Final from a run on
# an empty file. Every output must compile with -Wall -Wextra -Werror; the
# program linked from them must give the library's values and the
# derivative of one of its functions.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); CC (default cc); KEEP=1
# keeps the work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work library
fail() { echo "FAIL $*"; exit 1; }
cd "$work" || exit 1

cat >lib.h <<'EOC'
#ifndef LIB_H
#define LIB_H
#ifdef __cplusplus
extern "C" {
#endif
#include <stddef.h>
typedef double real_t;
typedef struct { double f; double x[2]; } pt;
typedef void *(*munge_t)(void *);
typedef int cmp_t(const void *, const void *);
struct ops { cmp_t *compar; munge_t munge; double (*f)(double); };
enum mode { M_PLAIN, M_SCALED = 2 };
extern double scale;
double *vec_new(int n);
double vec_sumsq(const double *v, int n);
void get_f(void *k, double *minf);
double sq(double v);
void ops_init(struct ops *o);
void *ident(void *p);
int cmp_double(const void *a, const void *b);
double via_munge(struct ops *o, double *v);
int ordered(struct ops *o, double *v);
double tri(double v);
double pick(double a, double b);
double checked(const double *p);
double scaled(double v);
real_t constant_term(void);
double inactive_const(void);
double by_mode(enum mode m, double v);
double waves(double a, double b);
double centroid(const pt *p, int n);
double apply(double (*f)(double), double v);
double counter_step(double v);
double poly(const double *c, int n, double v);
double sorted_first(double a, double b);
double report(double v);
double model(double a, double b);
typedef const double *cptr_t;
typedef struct { int m; double eps; double ftol; } params_t;
const double *vec_cptr(const pt *p, int i);
double view_sum(const pt *p);
#ifdef __cplusplus
}
#endif
#endif
EOC

unit() { cat >"$1.c"; }
unit u01_vec <<'EOC'
#include <stdlib.h>
#include "lib.h"
double *vec_new(int n)
{
    double *p = malloc(n * sizeof *p);
    int i;
    for (i = 0; i < n; i++) p[i] = 0.0;
    return p;
}
EOC
unit u02_sumsq <<'EOC'
#include "lib.h"
double vec_sumsq(const double *v, int n)
{
    double s = 0.0;
    int i;
    for (i = 0; i < n; i++) s += v[i] * v[i];
    return s;
}
EOC
unit u03_cast <<'EOC'
#include "lib.h"
void get_f(void *k, double *minf) { *minf = ((pt *) k)->f + ((pt *) k)->x[1]; }
EOC
unit u04_sq <<'EOC'
#include "lib.h"
double sq(double v) { return v * v; }
EOC
unit u05_ops <<'EOC'
#include "lib.h"
void ops_init(struct ops *o)
{
    o->compar = cmp_double;
    o->munge = ident;
    o->f = sq;
    o->f = o->f ? sq : NULL;
}
EOC
unit u06_ident <<'EOC'
#include "lib.h"
void *ident(void *p) { return p; }
EOC
unit u07_cmp <<'EOC'
#include "lib.h"
int cmp_double(const void *a, const void *b)
{
    double u = *(const double *) a, v = *(const double *) b;
    return (u > v) - (u < v);
}
EOC
unit u08_munge <<'EOC'
#include "lib.h"
double via_munge(struct ops *o, double *v)
{
    double *q = (double *) o->munge(v);
    return q[0] * q[1];
}
EOC
unit u09_order <<'EOC'
#include "lib.h"
int ordered(struct ops *o, double *v)
{
    return o->compar(&v[0], &v[1]) < 0 && (*o->compar)(&v[1], &v[1]) == 0;
}
EOC
unit u10_tri <<'EOC'
#include "lib.h"
double tri(double v) { return 3.0 * v; }
EOC
unit u11_table <<'EOC'
#include "lib.h"
static double g1(double v) { return v * v; }
static double g2(double v) { return v + 1.0; }
double pick(double a, double b)
{
    double (*tab[2])(double) = {g1, g2};
    return tab[(int) (tri(a) * 2.0) % 2](b);
}
EOC
unit u12_assert <<'EOC'
#include <assert.h>
#include "lib.h"
double checked(const double *p)
{
    assert(p != NULL);
    return p[0];
}
EOC
unit u13_scale <<'EOC'
#include "lib.h"
double scale = 2.0;
double scaled(double v) { return scale * v; }
EOC
unit u14_realt <<'EOC'
#include "lib.h"
real_t constant_term(void)
{
    real_t k = 0.25;
    return k;
}
EOC
unit u15_inactive <<'EOC'
#include "lib.h"
typedef double InactiveDouble;
double inactive_const(void)
{
    InactiveDouble c = 0.5;
    return c;
}
EOC
unit u16_enum <<'EOC'
#include "lib.h"
double by_mode(enum mode m, double v)
{
    enum { TWICE = 2 };
    return m == M_SCALED ? TWICE * v : v;
}
EOC
unit u17_math <<'EOC'
#include <math.h>
#include "lib.h"
double waves(double a, double b) { return sin(a) * exp(b); }
EOC
unit u18_struct <<'EOC'
#include "lib.h"
double centroid(const pt *p, int n)
{
    double s = 0.0;
    int i;
    for (i = 0; i < n; i++) s += p[i].x[0] + p[i].x[1];
    return s / n;
}
EOC
unit u19_apply <<'EOC'
#include "lib.h"
double apply(double (*f)(double), double v) { return f(v); }
EOC
unit u20_static <<'EOC'
#include "lib.h"
static double last;
double counter_step(double v)
{
    last = v;
    return last * 2.0;
}
EOC
unit u21_poly <<'EOC'
#include "lib.h"
double poly(const double *c, int n, double v)
{
    double r = 0.0;
    int i;
    for (i = n - 1; i >= 0; i--) r = r * v + c[i];
    return r;
}
EOC
unit u22_sort <<'EOC'
#include <stdlib.h>
#include "lib.h"
double sorted_first(double a, double b)
{
    double v[2];
    v[0] = a;
    v[1] = b;
    qsort(v, 2, sizeof v[0], cmp_double);
    return v[0];
}
EOC
unit u23_report <<'EOC'
#include <stdio.h>
#include "lib.h"
double report(double v)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%d", (int) v);
    return v + (buf[0] == '\0');
}
EOC
unit u25_view <<'EOC'
#include "lib.h"
/* A parameter block initialized at file level, and a view that returns
   pointers to const elements as inline accessors of vector libraries do. */
static const params_t defaults = {6, 1e-5, 0.5};
const double *vec_cptr(const pt *p, int i) { return (const double *) (p->x + i); }
double view_sum(const pt *p)
{
    cptr_t a = vec_cptr(p, 0);
    return *a + defaults.ftol * *vec_cptr(p, 1);
}
EOC
unit u24_model <<'EOC'
#include <stdlib.h>
#include "lib.h"
/* The function under test: every unit takes part. */
double model(double a, double b)
{
    struct ops o;
    pt p[2];
    double m, v[2], c[3] = {1.0, 2.0, 3.0};
    double *w = vec_new(2);
    double r;
    ops_init(&o);
    p[0].f = a * b;
    p[0].x[0] = a;
    p[0].x[1] = b;
    p[1] = p[0];
    get_f(&p[0], &m);
    v[0] = a;
    v[1] = b;
    w[0] = a;
    w[1] = b;
    r = vec_sumsq(w, 2) + m + o.f(a) + via_munge(&o, v) * ordered(&o, v) + pick(a, b);
    r += checked(v) + scaled(b) + constant_term() + inactive_const() + by_mode(M_SCALED, a);
    r += waves(a, b) + centroid(p, 2) + apply(sq, b) + counter_step(a) + poly(c, 3, b);
    r += sorted_first(a, b) + report(a) + view_sum(p);
    free(w);
    return r;
}
EOC
sources=$(ls u*.c)
[ "$(echo "$sources" | wc -l)" -ge 20 ] || fail "fewer than 20 units"

cat >main.c <<'EOC'
#include <stdio.h>
#include "ad_deriv.h"
void model(DERIV_TYPE *r, DERIV_TYPE a, DERIV_TYPE b);
int main(int argc, char **argv)
{
    DERIV_TYPE a, b, r;
    (void) argc;
    AD_Init();
    sscanf(argv[1], "%lf", &DERIV_val(a));
    sscanf(argv[2], "%lf", &DERIV_val(b));
    DERIV_grad(a)[0] = 1; DERIV_grad(a)[1] = 0;
    DERIV_grad(b)[0] = 0; DERIV_grad(b)[1] = 1;
    model(&r, a, b);
    printf("%.17g %.17g %.17g\n", DERIV_val(r), DERIV_grad(r)[0], DERIV_grad(r)[1]);
    AD_Final();
    return 0;
}
EOC
cat >orig_main.c <<'EOC'
#include <stdio.h>
#include <stdlib.h>
#include <math.h>
double model(double a, double b);
int main(int argc, char **argv)
{
    double a = atof(argv[1]), b = atof(argv[2]);
    double ga, gb;
    (void) argc;
    /* d/da and d/db of the model, written out term by term (a < b) */
    ga = 2 * a + b + 2 * a + b + 1 + 2 + cos(a) * exp(b) + 1 + 2 + (a < b) + 1 + 1;
    gb = 2 * b + a + 1 + a + ((int) (6 * a) % 2 ? 1 : 2 * b) + 2 + sin(a) * exp(b) + 1 + 2 * b + 2 + 6 * b +
        (a >= b) + 0.5;
    printf("%.17g %.17g %.17g\n", model(a, b), ga, gb);
    return 0;
}
EOC

mkdir orig ad
cp lib.h $sources orig/
cp lib.h $sources main.c ad/
CC=${CC:-cc}
(cd orig && $CC -std=gnu11 -O1 -ffp-contract=off -o prog $sources ../orig_main.c -lm) >cc-orig.log 2>&1 ||
    fail "the library does not compile: $(head -c 300 cc-orig.log)"
cd ad || exit 1
{
    printf '[GENERAL]\noxr_version = 10\n[SYSTEM]\ncpp = "cc -E"\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
    printf '[fwdgrad]\ngrad_max = 2\n[INTRINSIC_FUNCTIONS]\nsin\nexp\n'
    printf '[INACTIVE_VARIABLES]\nscale\n[INACTIVE_TYPES]\nreal_t\n[INACTIVE_FUNCTIONS]\nsnprintf\n'
} >tavo.init
: >ad_init.c
outs=
for s in $sources ad_init.c; do
    t=-t
    [ "$s" = ad_init.c ] && t=
    "$TAVO_BIN" -s $t -d fwdgrad "$s" >>../tavo.log 2>&1 || fail "tavo failed on $s: $(tail -c 400 ../tavo.log)"
    outs="$outs ${s%.c}.ad.c"
done
grep -q "^Warning" ../tavo.log && fail "warnings: $(grep '^Warning' ../tavo.log | head -3)"
# shellcheck disable=SC2086
$CC -std=gnu11 -O1 -ffp-contract=off -Wall -Wextra -Werror -I. -I"$TAVO/include" -c $outs main.c >../cc-ad.log 2>&1 ||
    fail "the outputs do not compile cleanly: $(grep -E 'error|warning' ../cc-ad.log | head -5)"
# shellcheck disable=SC2086
$CC -o prog ./*.o -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm >>../cc-ad.log 2>&1 ||
    fail "the outputs do not link: $(grep -E 'error|undefined' ../cc-ad.log | head -3)"
cd .. || exit 1
bad=0
for point in "0.3 1.7" "0.45 0.9"; do
    # shellcheck disable=SC2086
    o=$(orig/prog $point)
    # shellcheck disable=SC2086
    a=$(ad/prog $point)
    echo "$o $a" | awk '
        function abs(x) { return x < 0 ? -x : x }
        function near(x, y, t) { return abs(x - y) <= t * (abs(y) > 1 ? abs(y) : 1) }
        { exit !(near($4, $1, 1e-13) && near($5, $2, 1e-12) && near($6, $3, 1e-12)) }' ||
        { echo "FAIL at $point: original and analytic $o, translated $a"; bad=1; }
done
[ $bad -eq 0 ] || exit 1
echo "PASS library of $(echo "$sources" | wc -l) units"
