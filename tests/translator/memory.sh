#!/bin/sh
# tavo's memory against the number of units of a run: 4 and 12 small units
# (bench/gen_units.pl: each includes stdio.h, stdlib.h and math.h), read
# from the database files of one -z run at run level 12, so that the peak
# resident memory (/usr/bin/time -f %M) is tavo's own and not the front
# end's. The growth per unit must stay under MAX_KIB_PER_UNIT.
#
# Each unit still costs what the run keeps of it to the end (its database
# records, the wrappers and tables of its statements, symbols and types,
# its symbols' flags, the tree of its own code): about 1.25 MB a unit. It
# was 2.5 MB while the declarations of the included files were kept in
# each unit's tree, and 1.8 MB when this test was written, before each
# mapped record lost its hash entry naming its file and each conversion its
# expression wrappers. The bound catches any of these, or anything else of
# their size, being kept again.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); MAX_KIB_PER_UNIT
# (default 1500); KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad" /usr/bin/time
make_work memory
max=${MAX_KIB_PER_UNIT:-1500}
cd "$work" || exit 1

perl "$here/../../bench/gen_units.pl" 12 . || exit 1
{
    printf '[GENERAL]\noxr_version = 10\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
    printf '[fwdgrad]\ngrad_max = 1\n[INTRINSIC_FUNCTIONS]\nsin\nexp\nsqrt\n'
} >tavo.init
units() {
    i=0
    while [ $i -lt "$1" ]; do
        printf 'u%d.c ' $i
        i=$((i + 1))
    done
}

# shellcheck disable=SC2046
"$TAVO_BIN" -z -s -d fwdgrad $(units 12) >full.log 2>&1 || { echo "FAIL tavo on 12 units: $(tail -3 full.log)"; exit 1; }

# peak N: tavo's peak KiB on the first N units, from the kept files.
peak() {
    rm -f ./*.proj ./*.ad.c ad_deriv.h
    # shellcheck disable=SC2046
    /usr/bin/time -f %M -o time.out "$TAVO_BIN" -z -x 12 -s -d fwdgrad $(units "$1") >run.log 2>&1 ||
        { echo "FAIL tavo -x 12 on $1 units: $(tail -3 run.log)" >&2; return 1; }
    [ -f "u$(($1 - 1)).ad.c" ] || { echo "FAIL tavo -x 12 on $1 units wrote no output" >&2; return 1; }
    tail -1 time.out
}
small=$(peak 4) || exit 1
large=$(peak 12) || exit 1
per=$(((large - small) / 8))
echo "4 units: $small KiB, 12 units: $large KiB, $per KiB per unit (at most $max)"
[ "$per" -le "$max" ] || { echo "FAIL memory grows by $per KiB per unit"; exit 1; }
echo "PASS memory per unit"
