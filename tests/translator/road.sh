#!/bin/sh
# The road a user takes: C or C++ source through tavo, the output compiled
# and run, its printed output compared with the original's.
#
#   road.sh [-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM...
#
# A PROGRAM is a .c or .cpp file, or a directory whose *.c or *.cpp files (in
# name order) form one program translated in one run (a C++ program with -C,
# compiled as C++17); a file tavo.init.extra in such a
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
# (default cc) and CXX (default c++); KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
level=2
module=
header="$here/ad_deriv.h"
while getopts x:d:H: opt; do
    case $opt in
        x) level=$OPTARG ;;
        d) module=$OPTARG ;;
        H) header=$OPTARG ;;
        *) usage "[-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM..." ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || usage "[-x LEVEL] [-d MODULE=SPEC] [-H HEADER] PROGRAM..."
need_programs "$TAVO_BIN"
make_work road

printf '#!/bin/sh\nexit 0\n' >"$work/noop-module"
chmod +x "$work/noop-module"
if [ -z "$module" ]; then
    module="noop=deriv,$work/noop-module"
fi
module_name=${module%%=*}

known_list=${KNOWN:-$here/e2e/known_faults}

road() {
    start_program "$1"
    (
        cd "$dir" || exit 1
        for s in $sources; do cp "$srcdir/$s" "orig/$s"; cp "$srcdir/$s" "ad/$s"; done
        comp=$CC
        lang=
        case $sources in
        *.cpp*) comp="${CXX:-c++} -std=c++17"; lang=-C ;;
        esac
        (cd orig && $comp -o prog -I"$srcdir" $sources -lm) >cc-orig.log 2>&1 ||
            { echo "the original does not compile (see $dir/cc-orig.log)"; exit 1; }
        run_recorded orig orig.out

        cd ad || exit 1
        printf '[MODULES]\n%s\n' "$module" >tavo.init
        [ -n "$isdir" ] && [ -f "$srcdir/tavo.init.extra" ] && cat "$srcdir/tavo.init.extra" >>tavo.init
        run_tavo ../tavo.log $lang -x "$level" -d "$module_name" -I "$srcdir"
        [ -f ad_deriv.h ] || cp "$header" ad_deriv.h
        if ! $comp -o prog -I. -I"$srcdir" -I"$TAVO/include" $outs -lm >../cc-ad.log 2>&1; then
            echo "the output does not compile: $(first_errors ../cc-ad.log)"; exit 1
        fi
        cd ..
        run_recorded ad ad.out
        if ! cmp -s orig.out ad.out; then
            echo "the outputs differ: $(diff orig.out ad.out | head -6 | tr '\n' ' ')"; exit 1
        fi
        exit 0
    ) >"$work/result" 2>&1
    status=$?
    report $status "$prog" "$(listed "$known_list" "$name")"
}

run_each road "$@"
