#!/bin/sh
# The preprocessing pipeline and the post-processing commands as tavo runs
# them, checked through fake programs that record their arguments (one per
# line) and then run the real ones:
#   - names with blanks, quotes and ';' arrive as single arguments and run
#     nothing else; the run still translates them;
#   - the exact argument lists of the script, the preprocessor and the
#     parser, and the project list;
#   - a failing step ends the run with status 1 and a message naming the
#     step and the source, or the step's own text when it could not run;
#   - a step that exits 0 without writing never lets an older output be read;
#   - run level 12 runs none of the three programs and reads the kept files;
#   - a filename_trans pattern with an unknown directive, or one that would
#     overwrite the source, is refused.
# One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH (the real tavo home); KEEP=1 keeps the
# work directory.

: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
REAL=$TAVO
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pipeline.XXXXXX") || exit 1
if [ "${KEEP:-0}" = 1 ]; then echo "work directory: $work" >&2; else trap 'rm -rf "$work"' EXIT; fi

passed=0
failed=0
check() {  # check LABEL CONDITION-STATUS [DETAIL]
    if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "PASS $1"
    else failed=$((failed + 1)); echo "FAIL $1${3:+: $3}"; fi
}

# The fake home: every program records its arguments in $LOG, then runs
# the real one unless told to fail (FAIL_<step> names the source to fail on)
# or to exit 0 without writing (NOWRITE_<step>).
home="$work/home"
mkdir -p "$home/bin/$TAVO_ARCH"
LOG="$work/argv.log"
export LOG
cat >"$home/bin/preprocess.pl" <<PERL
#!/usr/bin/perl
open(my \$l, '>>', \$ENV{LOG}) or die; print \$l "== preprocess.pl\n"; print \$l "[\$_]\n" for @ARGV; close \$l;
exit 1 if defined \$ENV{FAIL_script} && \$ARGV[0] eq \$ENV{FAIL_script};
exit 0 if defined \$ENV{NOWRITE_script};
exec \$^X, "$REAL/bin/preprocess.pl", @ARGV;
PERL
cat >"$home/bin/$TAVO_ARCH/c2pdb" <<SH
#!/bin/sh
{ echo "== c2pdb"; for a in "\$@"; do echo "[\$a]"; done; } >>"\$LOG"
[ -n "\$NOWRITE_parser" ] && exit 0
exec "$REAL/bin/$TAVO_ARCH/c2pdb" "\$@"
SH
cat >"$home/bin/fakecpp" <<'SH'
#!/bin/sh
{ echo "== cpp"; for a in "$@"; do echo "[$a]"; done; } >>"$LOG"
for a in "$@"; do last=$a; done
[ -n "$FAIL_cpp" ] && [ "$last" = "$FAIL_cpp" ] && exit 1
exec cc -E "$@"
SH
cp "$REAL/bin/postprocess.pl" "$REAL/bin/run-fold-c" "$home/bin/"
chmod +x "$home/bin/preprocess.pl" "$home/bin/$TAVO_ARCH/c2pdb" "$home/bin/fakecpp" "$home/bin/run-fold-c"
printf '#!/bin/sh\nexit 0\n' >"$work/noop"
chmod +x "$work/noop"

# A work directory holding tavo.init and the sources.
fresh() {
    d="$work/run$1"
    mkdir -p "$d"
    printf '[MODULES]\nnoop = deriv,%s\n[SYSTEM]\ncpp = %s\n' "$work/noop" "$home/bin/fakecpp" >"$d/tavo.init"
    : >"$LOG"
    echo "$d"
}
tavo() { TAVO="$home" "$REAL/bin/tavo" "$@"; }

prog1='int twice(int x) { return 2 * x; }'
prog2='#include <stdio.h>
int twice(int x);
int main(void) { printf("%d\n", twice(21)); return 0; }'

# 1. Names with blanks, quotes and ';'; an include directory with a blank
#    and a definition with blanks and a quote.
d=$(fresh 1)
mkdir -p "$d/inc dir"
printf '%s\n' "$prog1" >"$d/a b;touch x.c"
printf '%s\n' "$prog2" >"$d/q'uote.c"
(cd "$d" && tavo -s -x 2 -d noop -I "inc dir" -D "S=it's" "a b;touch x.c" "q'uote.c") >"$d/out" 2>&1
st=$?
check "odd names translate" $st "$(cat "$d/out")"
[ ! -e "$d/x.c" ] && [ ! -e "$d/touch" ]; check "odd names run nothing else" $?
[ -f "$d/a b;touch x.ad.c" ] && [ -f "$d/q'uote.ad.c" ]; check "odd names give their outputs" $?
macros=$(sed -n 9p "$LOG")
case "$macros" in "[.tavo.tmp."*"]") ;; *) macros="(no macros file: $macros)" ;; esac
expected="== preprocess.pl
[a b;touch x.c]
[a b;touch x.c_1.c]
[0]
[1]
[.,]
[.,inc dir,]
[]
$macros"
got=$(sed -n '1,9p' "$LOG")
[ "$got" = "$expected" ]; check "script arguments" $? "$(printf '%s' "$got" | tr '\n' ' ')"
got=$(sed -n '/== cpp/,/== c2pdb/p' "$LOG" | sed -n '1,5p')
expected="== cpp
[-Iinc dir]
[-DS=it's]
[a b;touch x.c_1.c]
== c2pdb"
[ "$got" = "$expected" ]; check "preprocessor arguments" $? "$(printf '%s' "$got" | tr '\n' ' ')"
got=$(grep -A1 '== c2pdb' "$LOG" | grep -v '^--$')
expected="== c2pdb
[a b;touch x.c_2.c]
== c2pdb
[q'uote.c_2.c]"
[ "$got" = "$expected" ]; check "parser arguments, sources in order" $? "$(printf '%s' "$got" | tr '\n' ' ')"
[ ! -e "$d/a b;touch x.c_1.c" ] && [ ! -e "$d/a b;touch x.c_2.dep" ] && [ ! -e "$d/a b;touch x.c_2.proj" ]
check "intermediate files removed" $?
(cd "$d" && cc -o prog "a b;touch x.ad.c" "q'uote.ad.c" -I"$here" >/dev/null 2>&1 && ./prog) >"$d/run.out" 2>&1
[ "$(cat "$d/run.out")" = 42 ]; check "odd-named outputs link and run" $? "$(cat "$d/run.out")"

# 2. -z keeps the intermediates; the project list names the database files
#    last source first, then an empty line.
d=$(fresh 2)
printf '%s\n' "$prog1" >"$d/a.c"
printf '%s\n' "$prog2" >"$d/b.c"
(cd "$d" && tavo -s -x 2 -z -a -d noop a.c b.c) >"$d/out" 2>&1
check "-z run" $? "$(cat "$d/out")"
[ "$(cat "$d/a.c_2.proj")" = "b.c_2.dep
a.c_2.dep" ] && [ "$(tail -c 2 "$d/a.c_2.proj" | od -An -c | tr -d ' ')" = '\n\n' ]
check "project list" $? "$(cat "$d/a.c_2.proj")"
[ "$(sed -n 4p "$LOG")" = "[8]" ]; check "-a gives 8 to the script" $? "$(sed -n 4p "$LOG")"

# 3. Run level 12 after -z: no program runs, the kept files are read.
rm -f "$d/a.ad.c" "$d/b.ad.c"
: >"$LOG"
(cd "$d" && tavo -s -x 12 -d noop a.c b.c) >"$d/out12" 2>&1
st=$?
[ $st -eq 0 ] && [ ! -s "$LOG" ] && [ -f "$d/b.ad.c" ]; check "run level 12 runs no step" $? "$(cat "$d/out12") $(cat "$LOG")"

# 4. A step that exits 0 without writing: the older file of the -z run is
#    gone, so the run fails instead of reading it.
: >"$LOG"
(cd "$d" && NOWRITE_parser=1 tavo -s -x 2 -d noop a.c b.c) >"$d/out-stale" 2>&1
st=$?
[ $st -eq 1 ]; check "stale database file never read" $? "status $st: $(cat "$d/out-stale")"

# 5. Failing steps: a step that refuses a source is named with the source,
#    one that cannot be run keeps the step's own message; status 1, the
#    first source was done completely.
d=$(fresh 5)
printf '%s\n' "$prog1" >"$d/a.c"
printf '%s\n' "$prog2" >"$d/b.c"
(cd "$d" && FAIL_cpp=b.c_1.c tavo -s -x 2 -d noop a.c b.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && grep -qx "The C preprocessor refused b.c." "$d/out" && [ "$(grep -c '== c2pdb' "$LOG")" = 1 ]
check "failing preprocessor for the second source" $? "status $st: $(cat "$d/out")"
(cd "$d" && FAIL_script=a.c tavo -s -x 2 -d noop a.c b.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && grep -qx "The preprocessing script (preprocess.pl) refused a.c." "$d/out"
check "failing script" $? "status $st: $(cat "$d/out")"
printf 'int main(void) { int x = ; return 0; }\n' >"$d/bad.c"
(cd "$d" && tavo -s -x 2 -d noop a.c bad.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && grep -q "^bad.c:1:[0-9]*: error" "$d/out" && [ "$(tail -n 1 "$d/out")" = "The front end (c2pdb) refused bad.c." ]
check "front end refusing a source" $? "status $st: $(cat "$d/out")"
printf '[SYSTEM]\ncpp = %s\n' "$work/nosuchcpp" >>"$d/tavo.init"
(cd "$d" && tavo -s -x 2 -d noop a.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && [ "$(tail -n 1 "$d/out")" = "Interrupted or cannot execute cpp or gcc. The command was cpp = $work/nosuchcpp of the section SYSTEM (tavo.init, line 6)." ]
check "preprocessor that cannot be run" $? "status $st: $(cat "$d/out")"

# 6. filename_trans: an unknown directive and an output equal to its source.
d=$(fresh 6)
printf '%s\n' "$prog1" >"$d/a.c"
printf '[GENERAL]\nfilename_trans = %%b.%%q\n' >>"$d/tavo.init"
(cd "$d" && tavo -s -x 2 -d noop a.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && grep -q '%b.%q' "$d/out"; check "filename_trans with an unknown directive" $? "status $st: $(cat "$d/out")"
d=$(fresh 7)
printf '%s\n' "$prog1" >"$d/a.c"
printf '[GENERAL]\nfilename_trans = %%b.%%s\n' >>"$d/tavo.init"
(cd "$d" && tavo -s -x 2 -d noop a.c) >"$d/out" 2>&1
st=$?
[ $st -eq 1 ] && [ "$(cat "$d/a.c")" = "$prog1" ]; check "output equal to its source refused" $? "status $st: $(cat "$d/out")"

# 7. A source named like an option (from SOURCE_FILES) is still a file to
#    every program.
d=$(fresh 8)
printf '%s\n' "$prog1" >"$d/-v.c"
printf '[SOURCE_FILES]\n-v.c\n' >>"$d/tavo.init"
(cd "$d" && tavo -s -x 2 -d noop) >"$d/out" 2>&1
st=$?
[ $st -eq 0 ] && [ -f "$d/-v.ad.c" ]; check "a source whose name starts with '-'" $? "status $st: $(cat "$d/out")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
