#!/bin/sh
# The road a user takes: C source through tavo, the output compiled and
# run, its printed output compared with the original's.
#
#   road.sh [-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM...
#
# A PROGRAM is a .c file, or a directory whose *.c files (in name order)
# form one program translated in one run; a file tavo.init.extra in such a
# directory is added to the init file (prefixes, name sets). For each program: the original is
# compiled and run; tavo translates it (run level LEVEL as tavo's -x takes
# it, default 2: no augmentation) in a work directory of its own; every
# output is compiled with HEADER (default: ad_deriv.h beside this script,
# used when tavo wrote none) and the C library, run, and its output and exit
# status must equal the original's. One line per program, then
# "N passed, M failed, K known faults"; exit status 0 when none failed.
# Programs named in the known-faults list (KNOWN, default e2e/known_faults
# beside this script: "name: reason" per line) that fail are reported as
# KNOWN with their reason and not counted as failures.
#
# -d names the module run by tavo as an init-file MODULES entry
# (name=kind,program); by default a module program that does nothing, which
# is enough while no augmentation runs.
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo); CC
# (default cc); KEEP=1 keeps the work directory.

: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
CC=${CC:-cc}
here=$(cd "$(dirname "$0")" && pwd)
level=2
module=
header="$here/ad_deriv.h"
while getopts x:d:H: opt; do
    case $opt in
        x) level=$OPTARG ;;
        d) module=$OPTARG ;;
        H) header=$OPTARG ;;
        *) echo "Usage: $0 [-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM..." >&2; exit 1 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
    echo "Usage: $0 [-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM..." >&2
    exit 1
fi
TAVO_BIN="$TAVO/bin/tavo"
if [ ! -x "$TAVO_BIN" ]; then
    echo "$0: $TAVO_BIN is missing" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/road.XXXXXX") || exit 1
if [ "${KEEP:-0}" = 1 ]; then
    echo "work directory: $work" >&2
else
    trap 'rm -rf "$work"' EXIT
fi

printf '#!/bin/sh\nexit 0\n' >"$work/noop-module"
chmod +x "$work/noop-module"
if [ -z "$module" ]; then
    module="noop=deriv,$work/noop-module"
fi
module_name=${module%%=*}

known_list=${KNOWN:-$here/e2e/known_faults}
passed=0
failed=0
known=0
n=0

road() {
    prog=$1
    n=$((n + 1))
    name=$(basename "$prog" .c)
    dir="$work/$n.$name"
    mkdir -p "$dir/orig" "$dir/ad"
    is_dir=0
    [ -d "$prog" ] && is_dir=1
    if [ $is_dir = 1 ]; then
        srcdir=$(cd "$prog" && pwd)
        sources=$(cd "$srcdir" && ls *.c | LC_ALL=C sort)
    else
        srcdir=$(cd "$(dirname "$prog")" && pwd)
        sources=$(basename "$prog")
    fi
    (
        cd "$dir" || exit 1
        for s in $sources; do cp "$srcdir/$s" "orig/$s"; cp "$srcdir/$s" "ad/$s"; done
        (cd orig && $CC -o prog -I"$srcdir" $sources -lm) >cc-orig.log 2>&1 ||
            { echo "the original does not compile (see $dir/cc-orig.log)"; exit 1; }
        (cd orig && ./prog) >orig.out 2>&1
        echo "status $?" >>orig.out

        cd ad || exit 1
        printf '[MODULES]\n%s\n' "$module" >tavo.init
        [ $is_dir = 1 ] && [ -f "$srcdir/tavo.init.extra" ] && cat "$srcdir/tavo.init.extra" >>tavo.init
        if ! "$TAVO_BIN" -s -x "$level" -d "$module_name" -I "$srcdir" $sources >../tavo.log 2>&1; then
            echo "tavo failed: $(head -c 600 ../tavo.log)"; exit 1
        fi
        outs=
        for s in $sources; do
            o="${s%.c}.ad.c"
            [ -f "$o" ] || { echo "tavo wrote no $o"; exit 1; }
            outs="$outs $o"
        done
        [ -f ad_deriv.h ] || cp "$header" ad_deriv.h
        if ! $CC -o prog -I. -I"$srcdir" -I"$TAVO/include" $outs -lm >../cc-ad.log 2>&1; then
            echo "the output does not compile: $(grep -m3 error ../cc-ad.log | tr '\n' ' ')"; exit 1
        fi
        cd ..
        # Run as the original was, so the shell's reports of a signal match.
        (cd ad && ./prog) >ad.out 2>&1
        echo "status $?" >>ad.out
        if ! cmp -s orig.out ad.out; then
            echo "the outputs differ: $(diff orig.out ad.out | head -6 | tr '\n' ' ')"; exit 1
        fi
        exit 0
    ) >"$work/result" 2>&1
    status=$?
    why=$(sed -n "s|^$name:[ \t]*||p" "$known_list" 2>/dev/null | head -1)
    if [ $status -eq 0 ]; then
        passed=$((passed + 1))
        if [ -n "$why" ]; then
            echo "PASS $prog [listed in known_faults: remove it]"
        else
            echo "PASS $prog"
        fi
    elif [ -n "$why" ]; then
        known=$((known + 1))
        echo "KNOWN $prog: $why"
    else
        failed=$((failed + 1))
        echo "FAIL $prog: $(cat "$work/result")"
    fi
}

for p in "$@"; do
    road "$p"
done
echo "$passed passed, $failed failed, $known known faults"
[ "$failed" -eq 0 ]
