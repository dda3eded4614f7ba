#!/bin/sh
# Derivatives end to end: C or C++ source through tavo with the fwdgrad
# module, the output compiled without warnings, linked with the run-time
# library and run.
#
#   e2e.sh [-o DIR | -O DIR] PROGRAM...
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
#     // E2E-STD: -ansi -pedantic        the program's dialect: compiler
#                                       options for its sources and their
#                                       translations alike, both compiled
#                                       with -Wall -Wextra -Werror (the
#                                       harness's main keeps its own;
#                                       optional)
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
#         mixed-both  mixed, then perfile with mixed's prefixes and the
#                  original sources linked in (reported as NAME+perfile)
# For every point the translated F, seeded with the unit directions, must
# give the original's value (relative 1e-13), the analytic gradient
# (relative 1e-12) and the central differences of the original (h = 1e-6,
# relative 1e-6). Programs named in known_faults beside this script (a line
# "NAME: why") fail because of faults of the translator: they are run,
# reported as KNOWN and not counted as failures. One line per program, then
# "N passed, M failed, K known faults"; exit status 0 when none failed.
#
# The original's results do not depend on how tavo runs: -O DIR only builds
# and runs each PROGRAM's original and keeps its results in DIR/NAME.out,
# and -o DIR takes them from there when they are there (the run modes of a
# program share one build of its original).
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
WARN="-Wall -Wextra -Werror"
CXX=${CXX:-c++}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/../common.sh"
originals=
only_originals=
case ${1:-} in
-o | -O)
    [ $# -gt 2 ] || usage "[-o DIR | -O DIR] PROGRAM..."
    [ "$1" = -O ] && only_originals=1
    mkdir -p "$2" && originals=$(cd "$2" && pwd) || exit 1
    shift 2
    ;;
esac
[ $# -gt 0 ] || usage "[-o DIR | -O DIR] PROGRAM..."
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work e2e

intrinsics="sin cos tan asin acos atan sinh cosh tanh exp log log10 sqrt pow fabs atan2 fmod ldexp frexp modf"


# read_meta: the program's E2E-* lines, read from its sources in one pass
# into shell variables: the first N, POINTS (as C initializers rows, and
# their number npts), OPTS, CFLAGS (as XCFLAGS), STD, SETUP, CHECK, INCLUDE and ROAD; every
# INIT, AGAIN and REFUSED line; NOCD, the number of E2E-NO-CD lines.
read_meta() {
    (cd "$srcdir" && cat $sources) | awk -v sq="'" '
        function q(s,   r, i) {
            r = ""
            while ((i = index(s, sq)) > 0) { r = r substr(s, 1, i - 1) sq "\\" sq sq; s = substr(s, i + 1) }
            return sq r s sq
        }
        function add(k, v) { all[k] = (k in all) ? all[k] "\n" v : v }
        /^[ \t]*\/\/ E2E-NO-CD/ { nocd++ }
        match($0, /^[ \t]*\/\/ E2E-[A-Z]+:[ \t]*/) {
            k = $0; sub(/^[ \t]*\/\/ E2E-/, "", k); sub(/:.*/, "", k)
            v = substr($0, RLENGTH + 1)
            if (k == "INIT" || k == "AGAIN" || k == "REFUSED") { add(k, v); next }
            sub(/[ \t]+$/, "", v)
            if (!(k in first)) first[k] = v
        }
        END {
            split("N POINTS OPTS CFLAGS STD SETUP CHECK INCLUDE ROAD", one1, " ")
            # CFLAGS names the compiler options of the script itself.
            for (i = 1; i in one1; i++) print (one1[i] == "CFLAGS" ? "XCFLAGS" : one1[i]) "=" q(first[one1[i]])
            print "INIT=" q(all["INIT"]); print "AGAIN=" q(all["AGAIN"]); print "REFUSED=" q(all["REFUSED"])
            print "NOCD=" (nocd + 0)
            rows = ""; n = 0
            m = split(first["POINTS"], seg, ";")
            for (i = 1; i <= m; i++) {
                s = seg[i]; gsub(/^[ \t]+|[ \t]+$/, "", s)
                if (s == "") continue
                gsub(/[ \t]+/, ", ", s)
                rows = rows "{ " s " }, "; n++
            }
            print "rows=" q(rows); print "npts=" n
        }' >"$work/meta" && . "$work/meta"
}

# original PROGRAM: the original compiled with its analytic gradient and
# run at every point; orig_out names its results (value, the N analytic
# partials, the N central differences per line), or orig_fail says why
# there are none. Taken from $originals when there, and kept there under -O.
original() {
    orig_fail=
    orig_out=$originals/$name.out
    [ -z "$only_originals" ] && [ -n "$originals" ] && [ -f "$orig_out" ] && return
    [ -n "$originals" ] || orig_out=$work/$name.orig.out
    rm -f "$orig_out"
    odir=$work/$name.orig
    mkdir -p "$odir"
    (
        cd "$odir" || exit 1
        copy_sources
        [ -n "$N" ] && [ -n "$POINTS" ] || { echo "no E2E-N or E2E-POINTS line"; exit 1; }
        cat >"e2e_main.$ext" <<EOC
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
        # shellcheck disable=SC2086
        if [ -n "$STD" ]; then
            $comp $WARN $STD ${INCLUDE:+"-I$INCLUDE"} -DE2E_ANALYTIC -c $sources >cc.log 2>&1 &&
                $comp -o prog "e2e_main.$ext" $(for s in $sources; do printf '%s.o ' "${s%.*}"; done) -lm >>cc.log 2>&1
        else
            $comp ${INCLUDE:+"-I$INCLUDE"} -DE2E_ANALYTIC -o prog $sources "e2e_main.$ext" -lm >cc.log 2>&1
        fi ||
            { echo "the original does not compile: $(first_errors cc.log 'error|warning')"; exit 1; }
        ./prog >out 2>&1 || { echo "the original fails"; exit 1; }
        sanitizer_report out && { echo "the original: $(first_errors out 'Sanitizer|runtime error')"; exit 1; }
        mv out "$orig_out.$$" && mv "$orig_out.$$" "$orig_out"
    ) >"$work/orig-result" 2>&1 || orig_fail=$(head -c 300 "$work/orig-result")
}

# copy_sources: the program's sources, and a program directory's
# subdirectories, copied into the working directory.
copy_sources() {
    set --
    for s in $sources; do set -- "$@" "$srcdir/$s"; done
    cp "$@" .
    if [ -n "$isdir" ]; then
        for d in "$srcdir"/*/; do
            [ -d "$d" ] && cp -R "$d" .
        done
    fi
}

# one PROGRAM: the program's run, and one more for each E2E-AGAIN line.
one() {
    find_sources "$1"
    name=${1%/}
    name=${name##*/}
    name=${name%.c}
    name=${name%.cpp}
    read_meta
    # A C++ program: translated with -C, compiled as C++.
    comp="$CC $CFLAGS"
    ext=c
    lang=
    case " $sources" in *.cpp\ * | *.cpp)
        comp="$CXX $CXXFLAGS"
        ext=cpp
        lang=-C
        ;;
    esac
    original
    if [ -n "$only_originals" ]; then
        [ -z "$orig_fail" ] && echo "original of $name" >"$work/result" || echo "$orig_fail" >"$work/result"
        [ -z "$orig_fail" ]
        report $? "$1 (original)" ""
        return
    fi
    road=
    run_once "$1" ""
    if [ "$ROAD" = both ] || [ "$ROAD" = mixed-both ]; then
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
$AGAIN
EOA
}

# run_once PROGRAM INIT-LINES [SUFFIX]: one translation and run, the init file
# with the INIT-LINES ('|' between lines) added; reported as PROGRAM SUFFIX.
run_once() {
    start_program "$1"
    extra=$2
    (
        [ -z "$orig_fail" ] || { echo "$orig_fail"; exit 1; }
        cd "$dir/ad" || exit 1
        copy_sources
        [ -n "$extra" ] && INIT="$INIT
$(echo "$extra" | tr '|' '\n' | sed 's/^ *//; s/ *$//')"
        OPTS="$E2E_TAVO_OPTS $OPTS"
        # The options as words between blanks, to look one up.
        set -f
        # shellcheck disable=SC2086
        set -- $OPTS
        set +f
        words=" $* "
        # A limit of this run's mode: tavo must refuse, with its message.
        refused=
        while IFS= read -r r; do
            [ -n "$r" ] || continue
            refuses=1
            for w in ${r%%:*}; do
                case "$w" in
                !*) case $words in *" ${w#!} "*) refuses= ;; esac ;;
                *) case $words in *" $w "*) ;; *) refuses= ;; esac ;;
                esac
            done
            if [ -n "$refuses" ]; then
                refused=${r#*:}
                refused=${refused#"${refused%%[! ]*}"}
            fi
        done <<EOR
$REFUSED
EOR
        # check_refusal OUTPUTS: tavo's run failed as it must, with the
        # message, naming the file and line (FILE:LINE: or FILE, line N:),
        # and left none of the OUTPUTS it would have written.
        check_refusal() {
            sanitizer_report ../tavo.log &&
                { echo "a sanitizer reported in the refused run: $(first_errors ../tavo.log 'Sanitizer|runtime error')"; exit 1; }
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
        case $words in *" -p "*) hooks=1 ;; esac
        [ "$ROAD" = both ] && ROAD=$road
        [ "$ROAD" = mixed-both ] && ROAD=mixed${road:+-$road}
        # The road's two halves: one run per source, and the prefixes with
        # the original sources linked in.
        perfile=
        withorig=
        case $ROAD in
        '' | home) ;;
        perfile) perfile=1 ;;
        mixed) withorig=1 ;;
        mixed-perfile) perfile=1 withorig=1 ;;
        *) echo "unknown E2E-ROAD $ROAD"; exit 1 ;;
        esac
        module=fwdgrad
        gmax=
        P=
        [ "$ROAD" = home ] && { module=grad; gmax=-Dad_GRAD_MAX=4; }
        [ -n "$withorig" ] && P=ad_

        [ "$ROAD" = home ] || {
            printf '[GENERAL]\noxr_version = 10\n'
            [ -n "$P" ] && printf 'prefix = %s\nvar_prefix = %s\ntype_prefix = %s\n' "$P" "$P" "$P"
            printf '[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
            printf '[fwdgrad]\ngrad_max = 4\n[INTRINSIC_FUNCTIONS]\n'
            for f in $intrinsics; do echo "$f"; done
            [ -n "$INIT" ] && echo "$INIT"
        } >tavo.init
        if [ -n "$perfile" ]; then
            : >e2e_init.c
            outs=
            for s in $sources e2e_init.c; do
                t=-t
                [ "$s" = e2e_init.c ] && t=
                case $s in *.cpp) o=${s%.cpp}.ad.cpp ;; *) o=${s%.c}.ad.c ;; esac
                # shellcheck disable=SC2086
                if ! "$TAVO_BIN" -s $t $lang $OPTS ${INCLUDE:+-I "$INCLUDE"} -d "$module" "$s" >>../tavo.log 2>&1; then
                    # ad_deriv.h stays from an earlier unit's run.
                    [ -n "$refused" ] && check_refusal "$o $([ -z "$outs" ] && echo ad_deriv.h)"
                    echo "tavo failed on $s: $(head -c 600 ../tavo.log)"; exit 1
                fi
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
        # Whatever the statuses, no program of the run may have reported.
        sanitizer_report ../tavo.log &&
            { echo "a sanitizer reported in tavo's run: $(first_errors ../tavo.log 'Sanitizer|runtime error')"; exit 1; }
        [ -f ad_deriv.h ] || { echo "tavo wrote no ad_deriv.h"; exit 1; }
        # Under mixed, the original F of the same program, after the
        # translated one.
        orig_decl=
        orig_call=
        if [ -n "$withorig" ]; then
            orig_decl="double F(double *x);"
            orig_call="{ double y[$N]; for (i = 0; i < $N; i++) y[i] = pts[p][i]; printf(\" %.17g\", F(y)); }"
        fi
        # Per file (-t), the init and final functions tavo asks the
        # program to call, as the README says: after AD_Init and before
        # AD_Final.
        unit_decls=
        unit_init_calls=
        unit_final_calls=
        while IFS= read -r l; do
            case $l in *"Add the call '"*"()' to the main "*) ;; *) continue ;; esac
            f=${l#*Add the call \'}
            f=${f%%"()'"*}
            unit_decls="${unit_decls}void $f(void); "
            case $l in
            *"to the main init function"*) unit_init_calls="$unit_init_calls$f(); " ;;
            *"to the main cleanup function"*) unit_final_calls="$unit_final_calls$f(); " ;;
            esac
        done <../tavo.log
        hook_inc=
        hook_defs=
        hook_done=
        if [ -n "$hooks" ]; then
            cp "$here/e2e_hooks.h" "$here/e2e_hooks.c" .
            hook_inc="-include e2e_hooks.h"
            hook_defs='#include "e2e_hooks.c"'
            hook_done="e2e_hooks_done();"
        fi
        cat >"e2e_main.$ext" <<EOC
#include <stdio.h>
#include <string.h>
${hooks:+#include \"e2e_hooks.h\"}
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
        if ! $comp $WARN $hook_inc $XCFLAGS $STD $gmax ${INCLUDE:+"-I$INCLUDE"} -I. -I"$TAVO/include" -c $outs >../cc-ad.log 2>&1; then
            echo "the output does not compile cleanly: $(first_errors ../cc-ad.log 'error|warning')"; exit 1
        fi
        objs=
        for o in $outs; do objs="$objs ${o%.*}.o"; done
        if [ -n "$withorig" ]; then
            # shellcheck disable=SC2086
            $comp $STD ${INCLUDE:+"-I$INCLUDE"} -c $sources >>../cc-ad.log 2>&1 ||
                { echo "the original does not compile beside the output"; exit 1; }
            for s in $sources; do objs="$objs ${s%.*}.o"; done
        fi
        # shellcheck disable=SC2086
        if ! $comp $gmax -I. -I"$TAVO/include" -o prog "e2e_main.$ext" $objs \
                -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -ltavo_runmap -lm >>../cc-ad.log 2>&1; then
            echo "the output does not link: $(first_errors ../cc-ad.log 'error|undefined')"; exit 1
        fi
        ./prog >../ad.out 2>../ad.err || { echo "the translated program fails: $(head -c 400 ../ad.err)"; exit 1; }
        cd ..
        # The original's lines: value, N analytic partials, N central
        # differences; the translation's: value, N partials (mixed: and the
        # original's value). At most three faults, on one line.
        awk -v n="$N" -v nocd="$NOCD" -v mixed="$P" '
            function abs(a) { return a < 0 ? -a : a }
            # A NaN compares as equal to anything in some awks: compared
            # as text (a NaN derivative is what a read after a release gives).
            function near(a, b, tol) {
                if (a ~ /nan|inf/ || b ~ /nan|inf/) return a == b
                return abs(a - b) <= tol * (abs(b) > 1 ? abs(b) : 1)
            }
            function fault(s) { if (bad++ < 3) printf "%s%s", (bad > 1 ? " " : ""), s }
            FNR == NR { o[FNR] = $0; no = FNR; next }
            {
                na = FNR
                split(o[FNR], O, " "); split($0, A, " ")
                v = O[1]; av = A[1]
                if (!near(av, v, 1e-13)) fault(sprintf("point %d: value %s, original %s", FNR, av, v))
                if (mixed != "" && A[n + 2] != v) fault(sprintf("point %d: the original linked with the translation gives %s, alone %s", FNR, A[n + 2], v))
                for (i = 1; i <= n; i++) {
                    g = A[1 + i]; a = O[1 + i]; c = O[1 + n + i]
                    if (!near(g, a, 1e-12)) fault(sprintf("point %d: d/dx%d %s, analytic %s", FNR, i - 1, g, a))
                    if (!nocd && !near(g, c, 1e-6)) fault(sprintf("point %d: d/dx%d %s, central difference %s", FNR, i - 1, g, c))
                }
            }
            END {
                if (na != no) fault("the translated program printed " (na + 0) " lines")
                exit bad > 0
            }' "$orig_out" ad.out || exit 1
        [ -s ad.err ] && { echo "the translated program wrote to standard error: $(head -c 300 ad.err)"; exit 1; }
        if [ -f ad/e2e_hooks.count ]; then
            IFS= read -r count <ad/e2e_hooks.count
            echo "$count"
        fi
        exit 0
    ) >"$work/result" 2>&1
    status=$?
    note=$(head -c 300 "$work/result")
    report $status "$prog$3" "$(listed "$here/known_faults" "$name$3")" "${note:+ ($note)}" " ($note)"
}

run_each one "$@"
