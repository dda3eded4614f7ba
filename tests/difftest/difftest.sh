#!/bin/sh
# Differential test of the translator on generated programs.
#
#   difftest.sh [-j JOBS] [-k KEEPDIR] [-g GENOPTIONS] SEED...
#
# For each SEED the generator (difftest_gen) writes a C program with
# `double F(double *x)`, the same program as C++ over the dual numbers of
# dual.h (the oracle), and the main programs. The original is compiled with
# warnings as errors and run once under the undefined-behaviour sanitizer;
# a program that fails there is the generator's fault (INVALID). The oracle
# must give the original's values bit for bit and, when the program keeps no
# state across calls, agree with central differences (else ORACLE: a fault of
# the tester). Then the user's road: tavo -d fwdgrad with the intrinsics in
# the init file, the output compiled with -Wall -Wextra, linked with the
# run-time library and run with seeded directions. Its values must equal the
# original's bit for bit, its derivatives the oracle's (relative 1e-12 of the
# oracle's scale of the summed terms, which covers values near 0).
#
# One line per seed: PASS, INVALID or FAIL with the stage (tavo refused,
# tavo crashed, tavo hung, output does not compile, warning of tavo's own,
# output does not link, run failed, wrong value, wrong derivative), then
# "N passed, M failed" (INVALID and ORACLE count as failed). With -k, the
# work directory of every program that did not pass is kept in KEEPDIR as
# SEED.STAGE/ with the generator's command line in its file `gen`.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); DIFFTEST_GEN (the
# generator); CC (default cc), CXX (default c++); DIFFTEST_TIMEOUT (seconds
# for tavo and for each run, default 60).

# No contraction into fused multiply-adds, and the math functions called at
# run time in all three programs: gcc folds a call on a constant argument
# correctly rounded, where the library may differ in the last bit.
CFLAGS="-std=gnu11 -O1 -ffp-contract=off -fno-builtin"
WARN="-Wall -Wextra -Wno-missing-braces"
here=$(cd "$(dirname "$0")" && pwd)
: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
: "${DIFFTEST_GEN:?DIFFTEST_GEN must name the generator}"
CC=${CC:-cc}
CXX=${CXX:-c++}
limit=${DIFFTEST_TIMEOUT:-60}
intrinsics="sin cos tan asin acos atan sinh cosh tanh exp log log10 sqrt pow fabs atan2 fmod"

# one SEED: the program of SEED through every stage, in $work/SEED; prints
# its result line.
one() {
    seed=$1
    d="$work/$seed"
    rm -rf "$d"
    mkdir -p "$d/ad" || exit 1
    echo "$DIFFTEST_GEN $GENOPTS $seed DIR" >"$d/gen"
    result=$(
        cd "$d" || exit 1
        verdict() { echo "$1"; exit 0; }
        # The first number of each point's line in FILE must equal the
        # original's value bit for bit.
        same_values() {
            i=0
            while [ "$i" -lt "$NPTS" ]; do
                i=$((i + 1))
                ov=$(sed -n "${i}p" orig.out)
                v=$(sed -n "${i}p" "$1" | cut -d' ' -f1)
                [ "$ov" = "$v" ] || verdict "$2 at point $i: $v, original $ov"
            done
        }
        # shellcheck disable=SC2086
        "$DIFFTEST_GEN" $GENOPTS "$seed" . >gen.log 2>&1 || verdict "INVALID generator: $(head -c 200 gen.log)"
        read -r N K NPTS NOCD OPTS <meta
        $CC $CFLAGS -Wall -Wextra -Werror -o orig prog.c main_orig.c -lm >cc-orig.log 2>&1 ||
            verdict "INVALID original does not compile cleanly: $(grep -m2 -E 'error|warning' cc-orig.log | tr '\n' ' ')"
        $CC $CFLAGS -fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all -o orig-ub prog.c main_orig.c -lm >cc-ub.log 2>&1 &&
            { timeout "$limit" ./orig-ub >orig-ub.out 2>&1 ||
              verdict "INVALID original fails under the sanitizer: $(grep -m1 -E 'runtime error' orig-ub.out)"; }
        timeout "$limit" ./orig >orig.out 2>&1 || verdict "INVALID original fails"
        if head -n "$NPTS" orig.out | grep -q -i -E 'nan|inf'; then
            verdict "INVALID original gives a value that is not finite"
        fi
        $CXX -std=c++17 -O1 -ffp-contract=off -fno-builtin -I"$here" -o oracle oracle.cpp >cc-oracle.log 2>&1 ||
            verdict "ORACLE does not compile: $(grep -m2 error cc-oracle.log | tr '\n' ' ')"
        timeout "$limit" ./oracle >oracle.out 2>&1 || verdict "ORACLE fails"
        # Values first: the oracle must reproduce the original bit for bit.
        same_values oracle.out "ORACLE value"
        if [ "$NOCD" = 0 ]; then
            # Central differences along each direction check the oracle.
            cdbad=$(tail -n +"$((NPTS + 1))" orig.out | paste -d' ' - oracle.out | awk -v k="$K" '
                function abs(a) { return a < 0 ? -a : a }
                {
                    val = $(k + 1)
                    for (i = 1; i <= k; i++) {
                        cd = $i; g = $(k + 1 + i); s = $(2 * k + 1 + i)
                        m = abs(val); if (abs(g) > m) m = abs(g); if (s > m) m = s; if (m < 1) m = 1
                        if (abs(g - cd) > 1e-5 * m) { printf "point %d direction %d: oracle %s, central difference %s", NR, i, g, cd; exit }
                    }
                }')
            [ -z "$cdbad" ] || verdict "ORACLE disagrees with central differences: $cdbad"
        fi

        cd ad || exit 1
        cp ../prog.c ../main_ad.c .
        {
            printf '[GENERAL]\noxr_version = 10\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
            printf '[fwdgrad]\ngrad_max = %s\n[INTRINSIC_FUNCTIONS]\n' "$K"
            for f in $intrinsics; do echo "$f"; done
        } >tavo.init
        # shellcheck disable=SC2086
        timeout "$limit" "$TAVO/bin/tavo" -s $OPTS -d fwdgrad prog.c >tavo.log 2>&1
        st=$?
        [ "$st" -eq 124 ] && verdict "FAIL tavo hung (more than ${limit}s)"
        [ "$st" -gt 128 ] && verdict "FAIL tavo crashed (status $st): $(tail -c 200 tavo.log | tr '\n' ' ')"
        if [ "$st" -ne 0 ]; then
            if [ -f prog.ad.c ]; then
                verdict "FAIL tavo failed (status $st) and left prog.ad.c: $(head -c 300 tavo.log | tr '\n' ' ')"
            fi
            verdict "FAIL tavo refused: $(head -c 300 tavo.log | tr '\n' ' ')"
        fi
        [ -f prog.ad.c ] && [ -f ad_deriv.h ] || verdict "FAIL tavo crashed: status 0 without its output"
        if ! $CC $CFLAGS $WARN -I. -I"$TAVO/include" -c prog.ad.c >cc-ad.log 2>&1; then
            verdict "FAIL output does not compile: $(grep -m2 'error' cc-ad.log | tr '\n' ' ')"
        fi
        # The original compiles without a warning, so any warning is tavo's.
        grep -q 'warning:' cc-ad.log &&
            verdict "FAIL warning of tavo's own: $(grep -m2 'warning:' cc-ad.log | tr '\n' ' ')"
        $CC $CFLAGS -I. -I"$TAVO/include" -o prog main_ad.c prog.ad.o \
            -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm >>cc-ad.log 2>&1 ||
            verdict "FAIL output does not link: $(grep -m2 -E 'error|undefined' cc-ad.log | tr '\n' ' ')"
        timeout "$limit" ./prog >../ad.out 2>../ad.err
        st=$?
        [ "$st" -eq 0 ] || verdict "FAIL run failed (status $st): $(head -c 200 ../ad.err | tr '\n' ' ')"
        cd ..
        [ "$(wc -l <ad.out)" -eq "$NPTS" ] || verdict "FAIL run failed: printed $(wc -l <ad.out) lines for $NPTS points"
        same_values ad.out "FAIL wrong value"
        bad=$(paste -d' ' ad.out oracle.out | awk -v k="$K" '
            function abs(a) { return a < 0 ? -a : a }
            {
                for (i = 1; i <= k; i++) {
                    g = $(1 + i); o = $(k + 2 + i); s = $(2 * k + 2 + i)
                    if (g == o) continue
                    m = abs(o); if (abs(g) > m) m = abs(g); if (s > m) m = s
                    if (!(abs(g - o) <= 1e-12 * m)) { printf "point %d direction %d: %s, oracle %s", NR, i, g, o; exit }
                }
            }')
        [ -z "$bad" ] || verdict "FAIL wrong derivative: $bad"
        verdict PASS
    )
    echo "$result" >"$d/result"
    case $result in
        PASS) rm -rf "$d"; echo "PASS $seed" ;;
        *)
            echo "${result%% *} $seed: ${result#* }"
            if [ -n "$KEEP" ]; then
                stage=$(echo "$result" | sed 's/^\(INVALID\|ORACLE\|FAIL\) //; s/[:(].*//; s/ at point.*//; s/ *$//; s/[^A-Za-z0-9]\{1,\}/-/g')
                rm -rf "$KEEP/$seed.$stage"
                mv "$d" "$KEEP/$seed.$stage"
            else
                rm -rf "$d"
            fi
            ;;
    esac
}

if [ "$1" = --one ]; then
    # One seed, from the parallel run below.
    shift
    one "$1"
    exit 0
fi

jobs=1
KEEP=
GENOPTS=
while getopts j:k:g: opt; do
    case $opt in
        j) jobs=$OPTARG ;;
        k) KEEP=$OPTARG ;;
        g) GENOPTS=$OPTARG ;;
        *) echo "Usage: $0 [-j JOBS] [-k KEEPDIR] [-g GENOPTIONS] SEED..." >&2; exit 1 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "Usage: $0 [-j JOBS] [-k KEEPDIR] [-g GENOPTIONS] SEED..." >&2; exit 1; }
[ -x "$TAVO/bin/tavo" ] && [ -x "$DIFFTEST_GEN" ] || { echo "$0: tavo or the generator is missing" >&2; exit 1; }
if [ -n "$KEEP" ]; then
    mkdir -p "$KEEP" || exit 1
    KEEP=$(cd "$KEEP" && pwd)
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/difftest.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
export work KEEP GENOPTS CC CXX TAVO TAVO_ARCH DIFFTEST_GEN DIFFTEST_TIMEOUT
for s in "$@"; do echo "$s"; done | xargs -n 1 -P "$jobs" sh "$0" --one | tee "$work/results"
passed=$(grep -c '^PASS' "$work/results")
failed=$(grep -c -v '^PASS' "$work/results")
if [ "$failed" -gt 0 ]; then
    echo "by stage:"
    grep -v '^PASS' "$work/results" | sed 's/^\([A-Z]*\) [0-9]*: \([^:(]*\).*/  \1 \2/; s/ at point.*//' | sort | uniq -c | sort -rn
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
