# shellcheck shell=sh disable=SC2034  # the variables set here are for the sourcing script
# Shared by the translator's shell tests (road.sh, attributes.sh,
# includes.sh, e2e/e2e.sh, e2e/property.sh) and the front end's round trip
# (tests/roundtrip.sh): sourced once the script has set $here.

: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
CC=${CC:-cc}
TAVO_BIN="$TAVO/bin/tavo"

# usage ARGS: the usage line, and stop.
usage() {
    echo "Usage: $0 $1" >&2
    exit 1
}

# need_programs FILE...: stop unless every FILE can be run.
need_programs() {
    for f in "$@"; do
        [ -x "$f" ] || { echo "$0: $f is missing" >&2; exit 1; }
    done
}

# check LABEL CONDITION-STATUS [DETAIL]: one PASS or FAIL line, counted.
check() {
    if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "PASS $1"
    else failed=$((failed + 1)); echo "FAIL $1${3:+: $3}"; fi
}

# make_work NAME: a fresh $work directory, removed at exit unless KEEP=1;
# the counts start at zero.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || exit 1
    if [ "${KEEP:-0}" = 1 ]; then
        echo "work directory: $work" >&2
    else
        trap 'rm -rf "$work"' EXIT
    fi
    passed=0
    failed=0
    known=0
    n=0
}

# start_program PROGRAM [SUBDIR...]: the next program's prog, name and
# work directory dir (with orig, ad and each SUBDIR made), and its sources.
start_program() {
    prog=$1
    shift
    n=$((n + 1))
    name=${prog%/}
    name=${name##*/}
    name=${name%.c}
    name=${name%.cpp}
    dir="$work/$n.$name"
    mkdir -p "$dir/orig" "$dir/ad"
    for d in "$@"; do mkdir -p "$dir/$d"; done
    find_sources "$prog"
}

# find_sources PROGRAM: srcdir, sources (a directory's *.c and *.cpp in name
# order) and isdir (1 for a directory, else empty). Found once per PROGRAM:
# the tests start many programs, and process starts are much of their time.
find_sources() {
    [ "${found_for-}" = "$1" ] && return
    found_for=$1
    isdir=
    if [ -d "$1" ]; then
        isdir=1
        srcdir=$(cd "$1" && pwd)
        sources=$(cd "$srcdir" && ls *.c *.cpp 2>/dev/null | LC_ALL=C sort)
    else
        case $1 in
        */*) srcdir=${1%/*} ;;
        *) srcdir=. ;;
        esac
        case $srcdir in
        '') srcdir=/ ;;
        /*) ;;
        *) srcdir=$PWD/$srcdir ;;
        esac
        sources=${1##*/}
    fi
}

# run_recorded DIR OUT: DIR/prog run in DIR, its output and then its exit
# status in OUT. Each program runs through the same shell call, so the
# shell's reports of a signal match between them.
run_recorded() {
    (cd "$1" && ./prog) >"$2" 2>&1
    echo "status $?" >>"$2"
}

# run_tavo LOG OPTION...: tavo with the OPTIONs over the sources in this
# directory, its messages in LOG; stops unless it wrote an output for every
# source, and outs names those outputs.
run_tavo() {
    log=$1
    shift
    # shellcheck disable=SC2086
    "$TAVO_BIN" -s "$@" $sources >"$log" 2>&1 ||
        { echo "tavo failed: $(head -c 600 "$log")"; exit 1; }
    outs=
    for s in $sources; do
        case $s in
        *.cpp) o=${s%.cpp}.ad.cpp ;;
        *) o=${s%.c}.ad.c ;;
        esac
        [ -f "$o" ] || { echo "tavo wrote no $o"; exit 1; }
        outs="$outs $o"
    done
}

# ad_name SOURCE: the name of tavo's output for SOURCE (f.ad.c, g.ad.cpp).
ad_name() {
    case $1 in
    *.cpp) echo "${1%.cpp}.ad.cpp" ;;
    *) echo "${1%.c}.ad.c" ;;
    esac
}

# sanitizer_report LOG: true when LOG holds a sanitizer's report (a leak, a
# bad memory access, undefined behaviour). A run that had to fail, or whose
# status a report need not change, may not hide one.
sanitizer_report() {
    grep -qE '^==[0-9]+==ERROR: [A-Za-z]+Sanitizer|: runtime error: ' "$1"
}

# first_errors LOG [PATTERN]: the first three lines of LOG matching PATTERN
# (default: error), on one line.
first_errors() {
    grep -m3 -E "${2:-error}" "$1" | tr '\n' ' '
}

# listed LIST NAME: the reason given for NAME in LIST ("NAME: why" lines).
listed() {
    [ -f "$1" ] || return 0
    while IFS= read -r l; do
        case $l in
        "$2:"*)
            l=${l#"$2:"}
            echo "${l#"${l%%[! 	]*}"}"
            return
            ;;
        esac
    done <"$1"
}

# report STATUS PROGRAM WHY [PASSNOTE [KNOWNNOTE]]: the program's line,
# counted; WHY is its known_faults reason, if any.
report() {
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
        echo "PASS $2$4${3:+ [listed in known_faults: remove it]}"
    elif [ -n "$3" ]; then
        known=$((known + 1))
        echo "KNOWN $2: $3$5"
    else
        failed=$((failed + 1))
        echo "FAIL $2: $(cat "$work/result")"
    fi
}

# run_each FUNCTION PROGRAM...: FUNCTION on every PROGRAM, then the summary
# line; true when none failed.
run_each() {
    each=$1
    shift
    for p in "$@"; do
        "$each" "$p"
    done
    echo "$passed passed, $failed failed, $known known faults"
    [ "$failed" -eq 0 ]
}
