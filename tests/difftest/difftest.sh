#!/bin/sh
# Differential test of the translator on generated programs.
#
#   difftest.sh [-j JOBS] [-k KEEPDIR] [-g GENOPTIONS] [-M MODE] SEED...
#
# For each SEED the generator (difftest_gen) writes a C program with
# `double F(double *x)`, the same program as C++ over the dual numbers of
# dual.h (the oracle), and the main programs. The original is compiled with
# warnings as errors and run once under the undefined-behaviour sanitizer;
# a program that fails there is the generator's fault (INVALID). The oracle
# must give the original's values bit for bit and, when the program keeps no
# state across calls, agree with central differences (else ORACLE: a fault of
# the tester). Then the user's road: tavo -d fwdgrad with the intrinsics in
# the init file, the output compiled with -Wall -Wextra (no warning at -O0,
# -O1 or -O2), linked with the run-time library and run with seeded
# directions. Its values must equal the original's bit for bit, its
# derivatives the oracle's (relative 1e-12 of the oracle's scale of the
# summed terms, which covers values near 0).
#
# MODE is the run mode: "default", or words joined by '-': j (tavo -j), p
# (-p, with the hooks of hooks.h, which create and release every derivative
# object and check that each is created once and released once, and every
# floating variable of the program must have its create call), b1 (-b 1),
# assoc (-m assoc, linked with the map library), t (the make rule's road:
# the source with -t, AD_Init and AD_Final from an empty unit, and the
# unit's own init and final functions called where tavo asks for them).
# Under assoc the generator leaves out what the README lists as refused
# there. Seeds whose tens digit leaves 1 by 3 (10-19, 40-49, ...) set
# prefix, var_prefix and type_prefix to one of PREFIXES below, beginnings
# of names of math.h and the run-time: tavo's refusal of a prefixed name
# that a header has counts as REFUSED. "all" spreads the seeds over MODES below by the seed's remainder.
#
# One line per seed: PASS, INVALID or FAIL with the mode and the stage (tavo
# refused, tavo crashed, tavo hung, output does not compile, warning of
# tavo's own, output does not link, pointer-derivative hooks, run failed,
# wrong value, wrong derivative), or REFUSED for the refusals that the
# README states for what the generator writes (sscanf into an active
# variable: status 1, no output, the message naming the line of a sscanf
# call; a file larger than a database file holds; a function of the program
# named as one of math.h's, without a prefix), then "N passed, M failed" (INVALID and ORACLE count as failed),
# under "all" after the counts per mode. With -k,
# the work directory of every program that did not pass is kept in KEEPDIR
# as SEED.MODE.STAGE/ with the generator's command line and tavo's options
# in its file `gen`.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); DIFFTEST_GEN (the
# generator); CC (default cc), CXX (default c++); DIFFTEST_TIMEOUT (seconds
# for tavo and for each run, default 60).

# No contraction into fused multiply-adds, and the math functions called at
# run time in all three programs: gcc folds a call on a constant argument
# correctly rounded, where the library may differ in the last bit.
CFLAGS="-std=gnu11 -O1 -ffp-contract=off -fno-builtin"
WARN="-Wall -Wextra -Wno-missing-braces"
# The original's lists leave out inner braces and structure members as C
# allows (the output writes them all).
ORIG_WARN="-Wno-missing-braces -Wno-missing-field-initializers"
here=$(cd "$(dirname "$0")" && pwd)
: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
: "${DIFFTEST_GEN:?DIFFTEST_GEN must name the generator}"
CC=${CC:-cc}
CXX=${CXX:-c++}
limit=${DIFFTEST_TIMEOUT:-60}
intrinsics="sin cos tan asin acos atan sinh cosh tanh exp log log10 sqrt pow fabs atan2 fmod"
# The run modes that -M all spreads the seeds over (seed modulo their number).
MODES="default j p b1 assoc t j-p assoc-j p-t b1-j"
# The prefixes of the prefixed seeds: beginnings of names of math.h, its
# macros and the run-time.
PREFIXES="M_ s err is ad_ ad_grad_ DERIV_ f"


# one SEED: the program of SEED through every stage, in $work/SEED; prints
# its result line.
one() {
    seed=$1
    d="$work/$seed"
    rm -rf "$d"
    mkdir -p "$d/ad" || exit 1
    mode=$MODE
    if [ "$mode" = all ]; then
        # shellcheck disable=SC2086
        set -- $MODES
        shift $((seed % $#))
        mode=$1
    fi
    # The mode's tavo options, road, hooks and libraries, and the
    # constructs it refuses by a limit the README states.
    TOPTS= ROAD=single HOOKS=0 LIBS= assoc=0 byref=0
    for t in $(echo "$mode" | tr '-' ' '); do
        case $t in
            default) ;;
            j) TOPTS="$TOPTS -j" byref=1 ;;
            p) TOPTS="$TOPTS -p" HOOKS=1 ;;
            b1) TOPTS="$TOPTS -b 1" ;;
            assoc) TOPTS="$TOPTS -m assoc" LIBS=-ltavo_runmap assoc=1 ;;
            t) ROAD=perfile ;;
            *) echo "FAIL $seed ($mode): unknown mode $t"; return ;;
        esac
    done
    MODEGEN=
    if [ "$assoc" = 1 ]; then
        MODEGEN="--no struct-copy,sscanf"
        [ "$byref" = 1 ] || MODEGEN="$MODEGEN,value-params"
    fi
    gen="$GENOPTS $MODEGEN"
    # Every third seed of a mode gives functions, file-level variables and
    # types a prefix drawn from names that math.h and ad_deriv.h use: the
    # output must still compile and compute, or tavo refuse a name that
    # meets a header's as the README states.
    PFX=
    if [ $((seed / 10 % 3)) = 1 ]; then
        # shellcheck disable=SC2086
        set -- $PREFIXES
        shift $((seed / 30 % $#))
        PFX=$1
    fi
    echo "$DIFFTEST_GEN $gen $seed DIR; tavo$TOPTS${ROAD#single}${PFX:+ prefix $PFX}" >"$d/gen"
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
        "$DIFFTEST_GEN" $gen "$seed" . >gen.log 2>&1 || verdict "INVALID generator: $(head -c 200 gen.log)"
        read -r N K NPTS NOCD <meta
        $CC $CFLAGS -Wall -Wextra -Werror $ORIG_WARN -o orig prog.c main_orig.c -lm >cc-orig.log 2>&1 ||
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
            printf '[GENERAL]\noxr_version = 10\n[SYSTEM]\ncpp = "cc -E"\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
            printf '[fwdgrad]\ngrad_max = %s\n[INTRINSIC_FUNCTIONS]\n' "$K"
            for f in $intrinsics; do echo "$f"; done
            [ -z "$PFX" ] || printf '[GENERAL]\nprefix = %s\nvar_prefix = %s\ntype_prefix = %s\n' "$PFX" "$PFX" "$PFX"
        } >tavo.init
        # tavo's run on SOURCE with OPTIONS, its messages into LOG.
        translate() {
            src=$1 log=$2 out=${1%.c}.ad.c
            shift 2
            # shellcheck disable=SC2086
            timeout "$limit" "$TAVO/bin/tavo" -s $TOPTS "$@" -d fwdgrad "$src" >"$log" 2>&1
            st=$?
            [ "$st" -eq 124 ] && verdict "FAIL tavo hung (more than ${limit}s)"
            [ "$st" -gt 128 ] && verdict "FAIL tavo crashed (status $st): $(tail -c 200 "$log" | tr '\n' ' ')"
            if [ "$st" -ne 0 ]; then
                # The refusal the README states for a pointer to active
                # data in a variable part: sscanf into a floating variable.
                line=$(sed -n "s/^$src, line \([0-9]*\): argument [0-9]* of sscanf points to active floating-point data in the variable part of the call.*/\1/p" "$log" | head -n 1)
                if [ -n "$line" ] && [ "$st" -eq 1 ] && [ ! -f "$out" ] &&
                    sed -n "${line}p" "$src" | grep -q 'sscanf('; then
                    verdict "REFUSED as documented: sscanf into active data, line $line"
                fi
                # The database's size limit, which the README states too: a
                # rare generated program, or one function of it, is that large.
                if [ "$st" -eq 1 ] && [ ! -f "$out" ] &&
                    grep -q "^$src: error: the program database holds at most 65535 [a-z]* and this file needs [0-9]*; split " "$log"; then
                    verdict "REFUSED as documented: larger than a database file holds"
                fi
                # Under -m assoc, a function with more active temporaries
                # than an optimizing compiler's alias analysis handles
                # (README): the generator's longest expressions.
                if [ "$assoc" = 1 ] && [ "$st" -eq 1 ] && [ ! -f "$out" ] &&
                    grep -q "^$src, line [0-9]*: the function [A-Za-z0-9_]* needs [0-9]* active temporaries, and under -m assoc each has its address taken" "$log"; then
                    verdict "REFUSED as documented: more active temporaries in one function than -m assoc allows"
                fi
                # A prefixed name that a header has (README).
                line=$(sed -n "s/^$src, line \([0-9]*\): the [a-z ]* [A-Za-z0-9_]* is written [A-Za-z0-9_]* under the configured prefix, .*rename \(it\|one of them\)$/\1/p" "$log" | head -n 1)
                if [ -n "$PFX" ] && [ -n "$line" ] && [ "$st" -eq 1 ] && [ ! -f "$out" ]; then
                    verdict "REFUSED as documented: a prefixed name that a header has, line $line"
                fi
                # The program's own function under a name that math.h
                # declares (the generator's erf, j0), without a prefix
                # (README).
                line=$(sed -n "s/^$src, line \([0-9]*\): the function [A-Za-z0-9_]* is the program's own, and math.h .*set prefix.*/\1/p" "$log" | head -n 1)
                if [ -z "$PFX" ] && [ -n "$line" ] && [ "$st" -eq 1 ] && [ ! -f "$out" ]; then
                    verdict "REFUSED as documented: a function of the program named as math.h's, line $line"
                fi
                if [ -f "$out" ]; then
                    verdict "FAIL tavo failed (status $st) and left $out: $(head -c 300 "$log" | tr '\n' ' ')"
                fi
                verdict "FAIL tavo refused: $(head -c 300 "$log" | tr '\n' ' ')"
            fi
            [ -f "$out" ] && [ -f ad_deriv.h ] || verdict "FAIL tavo crashed: status 0 without its output"
        }
        units=prog.ad.c
        if [ "$ROAD" = perfile ]; then
            # A make rule's road: the source with -t, the program's
            # AD_Init and AD_Final from an empty unit.
            translate prog.c tavo.log -t
            : >ad_init.c
            translate ad_init.c tavo-init.log
            units="prog.ad.c ad_init.ad.c"
        else
            translate prog.c tavo.log
        fi
        # The unit's own init and final functions, where tavo asks for them.
        uinit=$(sed -n "s/.*Add the call '\([A-Za-z0-9_]*AD_Init_[A-Za-z0-9_]*\)()'.*/\1/p" tavo.log)
        ufinal=$(sed -n "s/.*Add the call '\([A-Za-z0-9_]*AD_Final_[A-Za-z0-9_]*\)()'.*/\1/p" tavo.log)
        mflags=
        # The driver calls the prefixed functions by their plain names.
        [ -z "$PFX" ] || mflags="-DF=${PFX}F -DAD_Init=${PFX}AD_Init -DAD_Final=${PFX}AD_Final"
        [ -n "$uinit" ] && mflags="$mflags -DDT_UNIT_INIT=$uinit -DDT_UNIT_FINAL=${ufinal:-$uinit}"
        hflags= hobj=
        if [ "$HOOKS" = 1 ]; then
            hflags="-include $here/hooks.h"
            mflags="$mflags -DDT_HOOKS"
            hobj=hooks.o
            $CC $CFLAGS -I. -I"$TAVO/include" -I"$here" -c -o hooks.o "$here/hooks.c" >cc-hooks.log 2>&1 ||
                verdict "FAIL output does not compile with the hooks: $(grep -m2 'error' cc-hooks.log | tr '\n' ' ')"
            # Every floating variable and array the program declares is
            # created under -p.
            for v in $(sed '/^struct S {/,/^};/d' prog.c | sed -n 's/^ *\(static \)\{0,1\}\(const \)\{0,1\}\(double\|float\) \([A-Za-z_][A-Za-z0-9_]*\)\( *\[[^]]*\]\)* *[=;].*/\4/p'); do
                grep -q -E "AD_(VAR|ARRAY)_INIT\(($PFX)?$v\)" $units ||
                    verdict "FAIL pointer-derivative hooks: no AD_VAR_INIT or AD_ARRAY_INIT of $v"
            done
        fi
        for u in $units; do
            # shellcheck disable=SC2086
            if ! $CC $CFLAGS $WARN $hflags -I. -I"$TAVO/include" -c "$u" >>cc-ad.log 2>&1; then
                verdict "FAIL output does not compile: $(grep -m2 'error' cc-ad.log | tr '\n' ' ')"
            fi
            # Warnings come at other levels too: some only without
            # inlining, some only from the optimizer's flow analysis.
            for lvl in -O0 -O2; do
                # shellcheck disable=SC2086
                $CC $CFLAGS $lvl $WARN $hflags -I. -I"$TAVO/include" -c -o /dev/null "$u" >>cc-ad.log 2>&1
            done
        done
        # The original compiles without a warning, so any warning is tavo's.
        grep -q 'warning:' cc-ad.log &&
            verdict "FAIL warning of tavo's own: $(grep -m2 'warning:' cc-ad.log | tr '\n' ' ')"
        # shellcheck disable=SC2086
        $CC $CFLAGS $mflags -I. -I"$TAVO/include" -o prog main_ad.c $(echo "$units" | sed 's/\.c/.o/g') $hobj \
            -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun $LIBS -lm >>cc-ad.log 2>&1 ||
            verdict "FAIL output does not link: $(grep -m2 -E 'error|undefined' cc-ad.log | tr '\n' ' ')"
        timeout "$limit" ./prog >../ad.out 2>../ad.err
        st=$?
        [ "$st" -eq 3 ] && [ "$HOOKS" = 1 ] &&
            verdict "FAIL pointer-derivative hooks: $(sed -n 's/^hooks error: //p' ../ad.err | head -c 200)"
        [ "$st" -eq 0 ] || verdict "FAIL run failed (status $st): $(head -c 200 ../ad.err | tr '\n' ' ')"
        cd ..
        [ "$(wc -l <ad.out)" -eq "$NPTS" ] || verdict "FAIL run failed: printed $(wc -l <ad.out) lines for $NPTS points"
        same_values ad.out "FAIL wrong value"
        bad=$(paste -d' ' ad.out oracle.out | awk -v k="$K" '
            function abs(a) { return a < 0 ? -a : a }
            {
                for (i = 1; i <= k; i++) {
                    g = $(1 + i); o = $(k + 2 + i); s = $(2 * k + 2 + i)
                    # Some awks take a NaN for equal to anything.
                    if (g ~ /nan|inf/ || o ~ /nan|inf/) { if (g != o) { printf "point %d direction %d: %s, oracle %s", NR, i, g, o; exit } continue }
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
        PASS) rm -rf "$d"; echo "PASS $seed ($mode)" ;;
        REFUSED*) rm -rf "$d"; echo "REFUSED $seed ($mode): ${result#REFUSED }" ;;
        *)
            echo "${result%% *} $seed ($mode): ${result#* }"
            if [ -n "$KEEP" ]; then
                stage=$(echo "$result" | sed 's/^\(INVALID\|ORACLE\|FAIL\) //; s/[:(].*//; s/ at point.*//; s/ *$//; s/[^A-Za-z0-9]\{1,\}/-/g')
                rm -rf "$KEEP/$seed.$mode.$stage"
                mv "$d" "$KEEP/$seed.$mode.$stage"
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
MODE=default
usage="Usage: $0 [-j JOBS] [-k KEEPDIR] [-g GENOPTIONS] [-M MODE] SEED..."
while getopts j:k:g:M: opt; do
    case $opt in
        j) jobs=$OPTARG ;;
        k) KEEP=$OPTARG ;;
        g) GENOPTS=$OPTARG ;;
        M) MODE=$OPTARG ;;
        *) echo "$usage" >&2; exit 1 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "$usage" >&2; exit 1; }
[ -x "$TAVO/bin/tavo" ] && [ -x "$DIFFTEST_GEN" ] || { echo "$0: tavo or the generator is missing" >&2; exit 1; }
if [ -n "$KEEP" ]; then
    mkdir -p "$KEEP" || exit 1
    KEEP=$(cd "$KEEP" && pwd)
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/difftest.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
export work KEEP GENOPTS MODE MODES CC CXX TAVO TAVO_ARCH DIFFTEST_GEN DIFFTEST_TIMEOUT
for s in "$@"; do echo "$s"; done | xargs -n 1 -P "$jobs" sh "$0" --one | tee "$work/results"
passed=$(grep -c '^PASS' "$work/results")
refused=$(grep -c '^REFUSED' "$work/results")
failed=$(grep -c -v -E '^(PASS|REFUSED)' "$work/results")
if [ "$MODE" = all ]; then
    echo "by mode (passed, refused as documented, failed):"
    sed -n 's/^\([A-Z]*\) [0-9]* (\([^)]*\)).*/\2 \1/p' "$work/results" |
        awk '{ n[$1]++; if ($2 == "PASS") p[$1]++; if ($2 == "REFUSED") r[$1]++ }
             END { for (m in n) printf "  %-10s %5d %5d %5d\n", m, p[m], r[m], n[m] - p[m] - r[m] }' | sort
fi
if [ "$failed" -gt 0 ]; then
    echo "by stage:"
    grep -v -E '^(PASS|REFUSED)' "$work/results" | sed 's/^\([A-Z]*\) [0-9]* ([^)]*): \([^:(]*\).*/  \1 \2/; s/ at point.*//' | sort | uniq -c | sort -rn
fi
if [ "$refused" -gt 0 ]; then
    echo "$passed passed, $refused refused as documented, $failed failed"
else
    echo "$passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
