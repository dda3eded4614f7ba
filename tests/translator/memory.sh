#!/bin/sh
# tavo's memory against the number of units of a run: 50 and 200 small
# units (bench/gen_units.pl: each includes stdio.h, stdlib.h and math.h),
# read from database files at run level 12, so that the peak resident
# memory (/usr/bin/time -f %M) is tavo's own and not the front end's. The
# growth per unit must stay under MAX_KIB_PER_UNIT.
#
# The front end runs on the first two units only; the others get copies of
# the second one's database file, which cost a run what a unit of their
# own would (the peaks match those of 200 units each parsed on its own)
# without 200 starts of the parser.
#
# Each unit still costs what the run keeps of it to the end: the project
# is opened with every database file before the first unit is converted,
# and every unit's tree points into its records until it is written. That
# is about 1.1 MB a unit, most of it the records of the declarations of
# the included system headers, which every unit repeats. It was 2.5 MB
# while those declarations were kept in each unit's tree, 1.8 MB before
# each mapped record lost its hash entry naming its file and each
# conversion its expression wrappers, and 1.25 MB while the records held
# their unused words and each symbol's hash entry was allocated on its own.
# The bound catches any of these, or anything else of their size, being
# kept again.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); MAX_KIB_PER_UNIT
# (default 1200); KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad" /usr/bin/time
make_work memory
max=${MAX_KIB_PER_UNIT:-1200}
small=50
large=200
cd "$work" || exit 1

perl "$here/../../bench/gen_units.pl" $large . || exit 1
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

"$TAVO_BIN" -z -s -d fwdgrad u0.c u1.c >full.log 2>&1 || { echo "FAIL tavo on 2 units: $(tail -3 full.log)"; exit 1; }
i=2
while [ $i -lt $large ]; do
    cp u1.c_2.dep "u$i.c_2.dep" || exit 1
    i=$((i + 1))
done

# peak N: tavo's peak KiB on the first N units, from the kept files.
peak() {
    rm -f ./*.proj ./*.ad.c ad_deriv.h
    # shellcheck disable=SC2046
    /usr/bin/time -f %M -o time.out "$TAVO_BIN" -z -x 12 -s -d fwdgrad $(units "$1") >run.log 2>&1 ||
        { echo "FAIL tavo -x 12 on $1 units: $(tail -3 run.log)" >&2; return 1; }
    [ -f "u$(($1 - 1)).ad.c" ] || { echo "FAIL tavo -x 12 on $1 units wrote no output" >&2; return 1; }
    tail -1 time.out
}
low=$(peak $small) || exit 1
high=$(peak $large) || exit 1
per=$(((high - low) / (large - small)))
echo "$small units: $low KiB, $large units: $high KiB, $per KiB per unit (at most $max)"
[ "$per" -le "$max" ] || { echo "FAIL memory grows by $per KiB per unit"; exit 1; }
echo "PASS memory per unit"
