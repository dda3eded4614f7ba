#!/bin/sh
# Derivatives end to end: C or C++ source through tavo with the fwdgrad
# module, the output compiled without warnings, linked with the run-time
# library and run.
#
#   e2e.sh PROGRAM...
#
# A PROGRAM is a .c or .cpp file, or a directory whose *.c or *.cpp files form
# one program translated in one run. A C++ program is translated with -C, and
# it, its output and the harness's main are compiled as C++17. It defines the
# function under test
#     double F(double *x)
# and, between #ifdef E2E_ANALYTIC and #endif (which the translation never
# sees), its analytic gradient
#     void dF(double *x, double *g)
# Comment lines give the rest:
#     // E2E-N: 2                       number of inputs x[0..N-1] (N <= 4)
#     // E2E-POINTS: 0.3 1.7; -1.1 0.4  the points, separated by ';'
#     // E2E-OPTS: -p                   extra tavo options (optional)
#     // E2E-INCLUDE: inc               a directory of the program's headers,
#                                       given to tavo and the compiler as -I
#                                       (optional; a program directory's
#                                       subdirectories are copied with it)
#     // E2E-CFLAGS: -DNAME=...          extra compiler options for the
#                                       translated units, words without
#                                       spaces (optional: run-time hooks)
#     // E2E-INIT: LINE                  a line added to the init file tavo
#                                       reads (optional, every such line in
#                                       order: a section and its entries)
#     // E2E-AGAIN: LINE | LINE ...      the program runs once more with these
#                                       init-file lines added after those of
#                                       E2E-INIT (optional, once per such
#                                       line; reported as NAME+K)
#     // E2E-SETUP: C statements        run by the translated program's main
#                                       before the first point (optional)
#     // E2E-CHECK: C statements        run after the last point; they end
#                                       the program with a non-zero status
#                                       when a check fails (optional)
#     // E2E-REFUSED: OPTION: TEXT      under OPTION (words of the run's
#                                       options, e.g. -m assoc; a word !W
#                                       says W is not among them, e.g.
#                                       -m assoc !-j) tavo must refuse the
#                                       program with a message holding TEXT
#                                       and naming a file and line: a limit
#                                       of that mode (optional, once per
#                                       option; on the perfile road the
#                                       run of some source must refuse)
#     // E2E-NO-CD                      no central differences (points where
#                                       the function is not differentiable)
#     // E2E-ROAD: perfile              how the program is translated and
#                                       linked (optional; one tavo run over
#                                       all sources when absent):
#         perfile  one run with -t per source, as a make rule does, and one
#                  run on an empty file for the program's AD_Init/AD_Final
#         mixed    prefix, var_prefix and type_prefix ad_; the original
#                  sources are linked into the translated program, whose
#                  original F must give the original values too
#         home     no tavo.init in the working directory: the home's is
#                  read (module grad); compiled with -Dad_GRAD_MAX=4
#         both     the one run over all sources, then perfile (reported
#                  as NAME+perfile)
# For every point the translated F, seeded with the unit directions, must
# give the original's value (relative 1e-13), the analytic gradient
# (relative 1e-12) and the central differences of the original (h = 1e-6,
# relative 1e-6). Programs named in known_faults beside this script (a line
# "NAME: why") fail because of faults of the translator: they are run,
# reported as KNOWN and not counted as failures. One line per program, then
# "N passed, M failed, K known faults"; exit status 0 when none failed.
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo, bin/fwdgrad,
# include/ and lib/); CC (default cc) and CXX (default c++); KEEP=1 keeps
# the work directory; E2E_TAVO_OPTS, tavo options for every program, before
# its own (-b 1 runs them all in group mode, -j and -m assoc other ways of
# translating).
#
# Under -p the translated units are compiled with hooks for the run-time
# calls (AD_VAR_INIT, AD_ARRAY_INIT, AD_VAR_FINAL, AD_ARRAY_FINAL,
# AD_PARAM_INIT) that do what a run-time holding derivatives apart would
# need done right: an init makes a new derivative object (its derivatives
# zeroed), a final releases it (its derivatives poisoned with NaN). The
# program fails when an object is made twice without a release between,
# released without being made, released with another size, or is still
# live after AD_Final, or when a call names something that is not an
# active object.

# The same arithmetic in both programs: no contraction into fused
# multiply-adds, which would make the values differ in the last bits.
CFLAGS="-std=gnu11 -O1 -ffp-contract=off"
CXXFLAGS="-std=c++17 -O1 -ffp-contract=off"
WARN="-Wall -Wextra -Wno-missing-braces -Werror"
CXX=${CXX:-c++}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/../common.sh"
[ $# -gt 0 ] || usage "PROGRAM..."
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work e2e

intrinsics="sin cos tan asin acos atan sinh cosh tanh exp log log10 sqrt pow fabs atan2 fmod ldexp frexp modf"

# write_hooks: e2e_hooks.h (the -p hooks, given to every translated unit
# with -include) in this directory and their definitions in ../e2e_hooks.c,
# which the harness's main takes in.
write_hooks() {
    cat >e2e_hooks.h <<'EOH'
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
void e2e_var_init(void *p, size_t size, const char *what, const char *file, int line);
void e2e_var_final(void *p, size_t size, const char *what, const char *file, int line);
void e2e_param_init(void *p, size_t size, const char *what, const char *file, int line);
#ifdef __cplusplus
}
#endif
#define AD_VAR_INIT(x) e2e_var_init((void *)&(x), sizeof(x), #x, __FILE__, __LINE__)
#define AD_ARRAY_INIT(a) e2e_var_init((void *)&(a), sizeof(a), #a, __FILE__, __LINE__)
#define AD_VAR_FINAL(x) e2e_var_final((void *)&(x), sizeof(x), #x, __FILE__, __LINE__)
#define AD_ARRAY_FINAL(a) e2e_var_final((void *)&(a), sizeof(a), #a, __FILE__, __LINE__)
#define AD_PARAM_INIT(p) e2e_param_init((void *)&(p), sizeof(p), #p, __FILE__, __LINE__)
EOH
    cat >../e2e_hooks.c <<'EOH'
#include <math.h>
#include <stdlib.h>
/* The live derivative objects, made by an init call and not yet released. */
static struct e2e_object {
    char *p;
    size_t size;
    const char *what, *file;
    int line;
} e2e_live[4096];
static int e2e_nlive;
static long e2e_inits, e2e_finals, e2e_params;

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
    if (size == 0 || size % sizeof(DERIV_TYPE) != 0)
        e2e_fail(call, what, file, line, "not an active object or array of them");
    n = size / sizeof(DERIV_TYPE);
    for (i = 0; i < n; i++)
        for (k = 0; k < ad_GRAD_MAX; k++) DERIV_grad(((DERIV_TYPE *)p)[i])[k] = v;
}

void e2e_var_init(void *p, size_t size, const char *what, const char *file, int line)
{
    char *c = (char *)p;
    int i;
    for (i = 0; i < e2e_nlive; i++)
        if (c < e2e_live[i].p + e2e_live[i].size && e2e_live[i].p < c + size) {
            static char why[300];
            snprintf(why, sizeof why, "made again while live (made for %s at %s:%d)", e2e_live[i].what,
                     e2e_live[i].file, e2e_live[i].line);
            e2e_fail("AD_VAR_INIT", what, file, line, why);
        }
    if (e2e_nlive == (int)(sizeof e2e_live / sizeof e2e_live[0]))
        e2e_fail("AD_VAR_INIT", what, file, line, "more live objects than the hooks hold");
    e2e_fill("AD_VAR_INIT", p, size, 0.0, what, file, line);
    e2e_live[e2e_nlive].p = c;
    e2e_live[e2e_nlive].size = size;
    e2e_live[e2e_nlive].what = what;
    e2e_live[e2e_nlive].file = file;
    e2e_live[e2e_nlive].line = line;
    e2e_nlive++;
    e2e_inits++;
}

void e2e_var_final(void *p, size_t size, const char *what, const char *file, int line)
{
    int i;
    for (i = e2e_nlive - 1; i >= 0; i--)
        if (e2e_live[i].p == (char *)p) break;
    if (i < 0) e2e_fail("AD_VAR_FINAL", what, file, line, "released but not live");
    if (e2e_live[i].size != size) e2e_fail("AD_VAR_FINAL", what, file, line, "released with another size than made");
    e2e_fill("AD_VAR_FINAL", p, size, NAN, what, file, line);
    e2e_live[i] = e2e_live[--e2e_nlive];
    e2e_finals++;
}

void e2e_param_init(void *p, size_t size, const char *what, const char *file, int line)
{
    int i;
    char *c = (char *)p;
    if (size == 0 || size % sizeof(DERIV_TYPE) != 0)
        e2e_fail("AD_PARAM_INIT", what, file, line, "not an active parameter");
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
    f = fopen("e2e_hooks.count", "w");
    if (f) {
        fprintf(f, "-p hooks: %ld made and released, %ld parameters\n", e2e_inits, e2e_params);
        fclose(f);
    }
}
EOH
}

# one PROGRAM: the program's run, and one more for each E2E-AGAIN line.
one() {
    find_sources "$1"
    again=$( (cd "$srcdir" && cat $sources) | sed -n "s|^[ \t]*// E2E-AGAIN:[ \t]*||p")
    road=
    run_once "$1" ""
    if (cd "$srcdir" && cat $sources) | grep -q '^[ 	]*// E2E-ROAD:[ 	]*both[ 	]*$'; then
        road=perfile
        run_once "$1" "" "+perfile"
        road=
    fi
    k=0
    while IFS= read -r more; do
        [ -n "$more" ] || continue
        k=$((k + 1))
        run_once "$1" "$more" "+$k"
    done <<EOA
$again
EOA
}

# run_once PROGRAM INIT-LINES [SUFFIX]: one translation and run, the init file
# with the INIT-LINES ('|' between lines) added; reported as PROGRAM SUFFIX.
run_once() {
    start_program "$1"
    extra=$2
    (
        cd "$dir" || exit 1
        for s in $sources; do cp "$srcdir/$s" orig/; cp "$srcdir/$s" ad/; done
        if [ -n "$isdir" ]; then
            for d in "$srcdir"/*/; do
                [ -d "$d" ] && cp -R "$d" orig/ && cp -R "$d" ad/
            done
        fi
        meta() { (cd orig && cat $sources) | sed -n "s|^[ \t]*// E2E-$1:[ \t]*||p" | head -1; }
        INIT=$( (cd orig && cat $sources) | sed -n "s|^[ \t]*// E2E-INIT:[ \t]*||p")
        [ -n "$extra" ] && INIT="$INIT
$(echo "$extra" | tr '|' '\n' | sed 's/^ *//; s/ *$//')"
        N=$(meta N)
        POINTS=$(meta POINTS)
        OPTS="$E2E_TAVO_OPTS $(meta OPTS)"
        # A limit of this run's mode: tavo must refuse, with its message.
        refused=
        refusals=$( (cd orig && cat $sources) | sed -n "s|^[ \t]*// E2E-REFUSED:[ \t]*||p")
        while IFS= read -r r; do
            [ -n "$r" ] || continue
            refuses=1
            for w in ${r%%:*}; do
                case "$w" in
                !*) case " $(echo $OPTS) " in *" ${w#!} "*) refuses= ;; esac ;;
                *) case " $(echo $OPTS) " in *" $w "*) ;; *) refuses= ;; esac ;;
                esac
            done
            [ -n "$refuses" ] && refused=$(echo "${r#*:}" | sed 's/^ *//')
        done <<EOR
$refusals
EOR
        # check_refusal OUTPUTS: tavo's run failed as it must, with the
        # message, naming the file and line (FILE:LINE: or FILE, line N:),
        # and left none of the OUTPUTS it would have written.
        check_refusal() {
            grep -qF -- "$refused" ../tavo.log ||
                { echo "tavo refused without \"$refused\": $(head -c 300 ../tavo.log)"; exit 1; }
            grep -F -- "$refused" ../tavo.log | grep -qE '^[^ :,]+(:[0-9]+:|, line [0-9]+:)' ||
                { echo "the refusal names no file and line: $(head -c 300 ../tavo.log)"; exit 1; }
            for o in $1; do
                [ -e "$o" ] && { echo "the refusal left $o behind"; exit 1; }
            done
            echo "refused under $OPTS, as it must: $refused" >../refused
            exit 0
        }
        hooks=
        case " $(echo $OPTS) " in *" -p "*) hooks=1 ;; esac
        XCFLAGS=$(meta CFLAGS)
        SETUP=$(meta SETUP)
        CHECK=$(meta CHECK)
        INCLUDE=$(meta INCLUDE)
        ROAD=$(meta ROAD)
        [ "$ROAD" = both ] && ROAD=$road
        case $ROAD in
        '' | perfile | mixed | home) ;;
        *) echo "unknown E2E-ROAD $ROAD"; exit 1 ;;
        esac
        # A C++ program: translated with -C, compiled as C++.
        cxx=
        case " $sources" in *.cpp\ * | *.cpp) cxx=1 ;; esac
        comp="$CC $CFLAGS"
        ext=c
        lang=
        if [ -n "$cxx" ]; then
            comp="$CXX $CXXFLAGS"
            ext=cpp
            lang=-C
        fi
        module=fwdgrad
        gmax=
        P=
        [ "$ROAD" = home ] && { module=grad; gmax=-Dad_GRAD_MAX=4; }
        [ "$ROAD" = mixed ] && P=ad_
        NOCD=$( (cd orig && cat $sources) | grep -c '^[ 	]*// E2E-NO-CD')
        [ -n "$N" ] && [ -n "$POINTS" ] || { echo "no E2E-N or E2E-POINTS line"; exit 1; }
        # The points as C initializers.
        rows=$(echo "$POINTS" | tr ';' '\n' | sed 's/^ *//; s/ *$//; s/  */, /g; s/.*/{ & },/')
        npts=$(echo "$POINTS" | tr ';' '\n' | grep -c .)

        cat >"orig/e2e_main.$ext" <<EOC
#include <stdio.h>
double F(double *x);
void dF(double *x, double *g);
static double pts[$npts][$N] = { $rows };
int main(void)
{
    int p, i, k;
    for (p = 0; p < $npts; p++) {
        double x[$N], g[$N], v;
        for (i = 0; i < $N; i++) x[i] = pts[p][i];
        v = F(x);
        dF(x, g);
        printf("%.17g", v);
        for (i = 0; i < $N; i++) printf(" %.17g", g[i]);
        for (i = 0; i < $N; i++) {
            double h = 1e-6, a, b;
            for (k = 0; k < $N; k++) x[k] = pts[p][k];
            x[i] += h; a = F(x);
            x[i] = pts[p][i] - h; b = F(x);
            printf(" %.17g", (a - b) / (2 * h));
        }
        printf("\n");
    }
    return 0;
}
EOC
        (cd orig && $comp ${INCLUDE:+"-I$INCLUDE"} -DE2E_ANALYTIC -o prog $sources "e2e_main.$ext" -lm) >cc-orig.log 2>&1 ||
            { echo "the original does not compile: $(first_errors cc-orig.log)"; exit 1; }
        (cd orig && ./prog) >orig.out 2>&1 || { echo "the original fails"; exit 1; }

        cd ad || exit 1
        [ "$ROAD" = home ] || {
            printf '[GENERAL]\noxr_version = 10\n'
            [ -n "$P" ] && printf 'prefix = %s\nvar_prefix = %s\ntype_prefix = %s\n' "$P" "$P" "$P"
            printf '[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
            printf '[fwdgrad]\ngrad_max = 4\n[INTRINSIC_FUNCTIONS]\n'
            for f in $intrinsics; do echo "$f"; done
            [ -n "$INIT" ] && echo "$INIT"
        } >tavo.init
        if [ "$ROAD" = perfile ]; then
            : >e2e_init.c
            outs=
            for s in $sources e2e_init.c; do
                t=-t
                [ "$s" = e2e_init.c ] && t=
                # shellcheck disable=SC2086
                if ! "$TAVO_BIN" -s $t $lang $OPTS ${INCLUDE:+-I "$INCLUDE"} -d "$module" "$s" >>../tavo.log 2>&1; then
                    # ad_deriv.h stays from an earlier unit's run.
                    [ -n "$refused" ] && check_refusal "$(ad_name "$s") $([ -z "$outs" ] && echo ad_deriv.h)"
                    echo "tavo failed on $s: $(head -c 600 ../tavo.log)"; exit 1
                fi
                o=$(ad_name "$s")
                [ -f "$o" ] || { echo "tavo wrote no $o"; exit 1; }
                outs="$outs $o"
            done
            [ -n "$refused" ] && { echo "tavo took what it must refuse under $OPTS ($refused)"; exit 1; }
        elif [ -n "$refused" ]; then
            # shellcheck disable=SC2086
            if "$TAVO_BIN" -s $lang $OPTS ${INCLUDE:+-I "$INCLUDE"} -d "$module" $sources >../tavo.log 2>&1; then
                echo "tavo took what it must refuse under $OPTS ($refused)"; exit 1
            fi
            check_refusal "$(for x in $sources; do ad_name "$x"; done) ad_deriv.h"
        else
            # shellcheck disable=SC2086
            run_tavo ../tavo.log $lang $OPTS ${INCLUDE:+-I "$INCLUDE"} -d "$module"
        fi
        [ -f ad_deriv.h ] || { echo "tavo wrote no ad_deriv.h"; exit 1; }
        # Under mixed, the original F of the same program, after the
        # translated one.
        orig_decl=
        orig_call=
        if [ "$ROAD" = mixed ]; then
            orig_decl="double F(double *x);"
            orig_call="{ double y[$N]; for (i = 0; i < $N; i++) y[i] = pts[p][i]; printf(\" %.17g\", F(y)); }"
        fi
        # Per file (-t), the init and final functions tavo asks the
        # program to call, as the README says: after AD_Init and before
        # AD_Final.
        unit_inits=$(sed -n "s/.*Add the call '\([A-Za-z_0-9]*\)()' to the main init function.*/\1/p" ../tavo.log)
        unit_finals=$(sed -n "s/.*Add the call '\([A-Za-z_0-9]*\)()' to the main cleanup function.*/\1/p" ../tavo.log)
        unit_decls=$(for f in $unit_inits $unit_finals; do printf 'void %s(void); ' "$f"; done)
        unit_init_calls=$(for f in $unit_inits; do printf '%s(); ' "$f"; done)
        unit_final_calls=$(for f in $unit_finals; do printf '%s(); ' "$f"; done)
        hook_defs=
        hook_done=
        hook_inc=
        hook_hdr=
        if [ -n "$hooks" ]; then
            write_hooks
            hook_hdr='#include "e2e_hooks.h"'
            hook_defs=$(cat ../e2e_hooks.c)
            hook_done="e2e_hooks_done();"
            hook_inc="-include e2e_hooks.h"
        fi
        cat >"e2e_main.$ext" <<EOC
#include <stdio.h>
#include <string.h>
$hook_hdr
#include "ad_deriv.h"
void ${P}F(DERIV_TYPE *r, DERIV_TYPE *x);
$orig_decl
$unit_decls
$hook_defs
static double pts[$npts][$N] = { $rows };
int main(void)
{
    int p, i, k;
    ${P}AD_Init();
    $unit_init_calls
    $SETUP
    for (p = 0; p < $npts; p++) {
        DERIV_TYPE x[$N], r;
        memset(x, 0, sizeof x);
        memset(&r, 0, sizeof r);
        for (i = 0; i < $N; i++) {
            DERIV_val(x[i]) = pts[p][i];
            for (k = 0; k < ad_GRAD_MAX; k++) DERIV_grad(x[i])[k] = i == k;
        }
        ${P}F(&r, x);
        printf("%.17g", DERIV_val(r));
        for (i = 0; i < $N; i++) printf(" %.17g", DERIV_grad(r)[i]);
        $orig_call
        printf("\n");
    }
    $CHECK
    $unit_final_calls
    ${P}AD_Final();
    $hook_done
    return 0;
}
EOC
        # shellcheck disable=SC2086
        if ! $comp $WARN $hook_inc $XCFLAGS $gmax ${INCLUDE:+"-I$INCLUDE"} -I. -I"$TAVO/include" -c $outs >../cc-ad.log 2>&1; then
            echo "the output does not compile cleanly: $(first_errors ../cc-ad.log 'error|warning')"; exit 1
        fi
        objs=$(for o in $outs; do printf '%s ' "${o%.*}.o"; done)
        if [ "$ROAD" = mixed ]; then
            # shellcheck disable=SC2086
            $comp ${INCLUDE:+"-I$INCLUDE"} -c $sources >>../cc-ad.log 2>&1 ||
                { echo "the original does not compile beside the output"; exit 1; }
            objs="$objs $(for s in $sources; do printf '%s ' "${s%.*}.o"; done)"
        fi
        # shellcheck disable=SC2086
        if ! $comp $gmax -I. -I"$TAVO/include" -o prog "e2e_main.$ext" $objs \
                -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -ltavo_runmap -lm >>../cc-ad.log 2>&1; then
            echo "the output does not link: $(first_errors ../cc-ad.log 'error|undefined')"; exit 1
        fi
        ./prog >../ad.out 2>../ad.err || { echo "the translated program fails: $(head -c 400 ../ad.err)"; exit 1; }
        cd ..
        # orig.out: value, N analytic partials, N central differences;
        # ad.out: value, N partials (mixed: and the original's value).
        paste -d' ' orig.out ad.out | awk -v n="$N" -v nocd="$NOCD" -v mixed="$P" '
            function abs(a) { return a < 0 ? -a : a }
            function near(a, b, tol) { return abs(a - b) <= tol * (abs(b) > 1 ? abs(b) : 1) }
            {
                v = $1; av = $(2 * n + 2)
                if (!near(av, v, 1e-13)) { printf "point %d: value %s, original %s\n", NR, av, v; bad = 1 }
                if (mixed != "" && $(3 * n + 3) != v) { printf "point %d: the original linked with the translation gives %s, alone %s\n", NR, $(3 * n + 3), v; bad = 1 }
                for (i = 1; i <= n; i++) {
                    g = $(2 * n + 2 + i); a = $(1 + i); c = $(1 + n + i)
                    if (!near(g, a, 1e-12)) { printf "point %d: d/dx%d %s, analytic %s\n", NR, i - 1, g, a; bad = 1 }
                    if (!nocd && !near(g, c, 1e-6)) { printf "point %d: d/dx%d %s, central difference %s\n", NR, i - 1, g, c; bad = 1 }
                }
            }
            END { exit bad }' >compare.log
        [ "$(wc -l <orig.out)" -eq "$(wc -l <ad.out)" ] || { echo "the translated program printed $(wc -l <ad.out) lines"; exit 1; }
        [ -s compare.log ] && { head -3 compare.log | tr '\n' ' '; exit 1; }
        [ -s ad.err ] && { echo "the translated program wrote to standard error: $(head -c 300 ad.err)"; exit 1; }
        [ -f ad/e2e_hooks.count ] && cat ad/e2e_hooks.count
        exit 0
    ) >"$work/result" 2>&1
    status=$?
    note=$(head -c 300 "$work/result")
    report $status "$prog$3" "$(listed "$here/known_faults" "$name$3")" "${note:+ ($note)}" " ($note)"
}

run_each one "$@"
