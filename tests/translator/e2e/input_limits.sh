#!/bin/sh
# Inputs at the edges, each through a real run:
#   - a raw NUL byte inside a string or character literal keeps its place
#     (values and derivatives as the original program's);
#   - a source that starts with a UTF-8 byte-order mark is translated;
#   - an else-if chain and a chain of ?: give output linear in their
#     length, nested no deeper than the source, that gcc and clang compile;
#   - an INCLUDE chain of init files is read to a fixed depth, with each
#     file closed before the next (a low open-file limit does not cut it
#     short), and deeper chains are refused with their own message;
#   - macros too many for one command line are refused with a message that
#     says so and names them; a hundred thousand names under
#     INACTIVE_FUNCTIONS are translated;
#   - a long init line is read without a message;
#   - a run of more sources than the database numbers is refused before
#     any work, with the limit the README states.
# One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); CC; KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work input_limits

init_text='[MODULES]
fwdgrad = deriv,1,fwdgrad
[SYSTEM]
cpp = "cc -E"
[fwdgrad]
grad_max = 1'

# fresh NAME: a work directory $d with tavo.init.
fresh() {
    d="$work/$1"
    mkdir -p "$d"
    printf '%s\n' "$init_text" >"$d/tavo.init"
}

# tavo ARGS...: a run in $d, its output in $d.log; the status in $st.
tavo() {
    (cd "$d" && timeout 120 "$TAVO_BIN" -s -d fwdgrad "$@") >"$d.log" 2>&1
    st=$?
}

# derivative FUNCTION X EXPECTED-VALUE EXPECTED-DERIVATIVE: links p.ad.c
# with a driver that calls FUNCTION(x) once, seeded in x; status 0 when the
# value and the derivative are the expected ones (1e-12).
derivative() {
    cat >"$d/main.c" <<EOF
#include <math.h>
#include <stdio.h>
#include "ad_deriv.h"
void $1(DERIV_TYPE *r, DERIV_TYPE x);
int main(void) {
    DERIV_TYPE x, r;
    AD_Init();
    DERIV_val(x) = $2;
    DERIV_grad(x)[0] = 1.0;
    $1(&r, x);
    printf("%.17g %.17g\n", DERIV_val(r), DERIV_grad(r)[0]);
    AD_Final();
    return fabs(DERIV_val(r) - ($3)) > 1e-12 || fabs(DERIV_grad(r)[0] - ($4)) > 1e-12;
}
EOF
    (cd "$d" && $CC -Wall -Wextra -Werror -I. -I"$TAVO/include" -o prog p.ad.c main.c -L"$TAVO/lib" \
        -ltavo_runtime -ltavo_pdfun -lm && ./prog) >"$d.run" 2>&1
}

# 1. A raw NUL byte in literals: strlen stops at it, sizeof counts past it.
fresh nul
# s holds a, b, NUL, 1: strlen 2, sizeof 5; c is 0: f = 7 x.
printf '#include <string.h>\ndouble f(double x)\n{\n    const char *s = "ab\000%s";\n    char c = '"'"'\000'"'"';\n    return x * (double)strlen(s) + x * (double)sizeof "ab\000%s" + (double)c;\n}\n' 1 1 >"$d/p.c"
tavo p.c
why=
[ $st -eq 0 ] || why="status $st: $(tr '\n' ' ' <"$d.log")"
[ -z "$why" ] && { derivative f 1.5 "1.5 * 7.0" 7.0 || why="$(tr '\n' ' ' <"$d.run")"; }
check "a NUL byte inside a literal keeps its place" "$([ -z "$why" ]; echo $?)" "$why"

# 2. A byte-order mark at the head of the source.
fresh bom
printf '\357\273\277double f(double x)\n{\n    return x * x;\n}\n' >"$d/p.c"
tavo p.c
why=
[ $st -eq 0 ] || why="status $st: $(tr '\n' ' ' <"$d.log")"
[ -z "$why" ] && { derivative f 3.0 9.0 6.0 || why="$(tr '\n' ' ' <"$d.run")"; }
check "a source with a UTF-8 byte-order mark" "$([ -z "$why" ]; echo $?)" "$why"

# 3. Else-if chains and chains of ?: of 300 and 1200 arms (clang refuses
#    brackets nested 256 deep): the output grows as the chain does, and
#    compiles with gcc and clang; the derivative of an arm near the end is
#    right.
chain() {  # chain FORM ARMS: p.c with a chain of ARMS arms on an integer
    {
        echo 'double f(double x)'
        echo '{'
        echo '    double y = 0.0;'
        echo '    int k = (int)x;'
        i=0
        [ "$1" = cond ] && printf '    y ='
        while [ $i -lt "$2" ]; do
            if [ "$1" = cond ]; then
                printf ' k == %d ? %d.0 * x * x :
' $i $i
            else
                if [ $i -eq 0 ]; then printf '    if'; else printf '    else if'; fi
                printf ' (k == %d) {\n        y = %d.0 * x * x;\n    }\n' $i $i
            fi
            i=$((i + 1))
        done
        if [ "$1" = cond ]; then
            echo '    x;'
        else
            echo '    else {'
            echo '        y = x;'
            echo '    }'
        fi
        echo '    return y;'
        echo '}'
    } >"$d/p.c"
}
for form in if cond; do
    what="an else-if chain"
    [ $form = cond ] && what="a chain of conditional expressions"
    sizes=
    for arms in 300 1200; do
        fresh "chain$form$arms"
        chain $form $arms
        tavo p.c
        why=
        [ $st -eq 0 ] || why="status $st: $(tr '\n' ' ' <"$d.log")"
        size=$(wc -c <"$d/p.ad.c" 2>/dev/null || echo 0)
        sizes="$sizes $size"
        # Nesting: no line is indented deeper than a few levels.
        deep=$(awk '{ match($0, /^ */); if (RLENGTH > m) m = RLENGTH } END { print m + 0 }' "$d/p.ad.c" 2>/dev/null)
        [ "${deep:-0}" -le 24 ] || why="$why; indented $deep columns"
        for cc in gcc clang-14; do
            command -v $cc >/dev/null 2>&1 || { why="$why; no $cc"; continue; }
            (cd "$d" && $cc -c -I. -I"$TAVO/include" -o p.$cc.o p.ad.c) >"$d.$cc" 2>&1 ||
                why="$why; $cc: $(head -c 300 "$d.$cc" | tr '\n' ' ')"
        done
        [ -z "$why" ] && { derivative f "$((arms - 2)).25" "$((arms - 2)).0 * $((arms - 2)).25 * $((arms - 2)).25" \
            "2.0 * $((arms - 2)).0 * $((arms - 2)).25" || why="$(tr '\n' ' ' <"$d.run")"; }
        check "$what of $arms arms" "$([ -z "$why" ]; echo $?)" "$why"
    done
    set -- $sizes
    # Four times the arms: at most about four times the text (quadratic
    # growth would give sixteen).
    [ "$#" -eq 2 ] && [ "$1" -gt 0 ] && [ "$2" -le $(($1 * 5)) ]
    check "the output of $what linear in its length" $? "sizes $sizes"
done

# 4. INCLUDE chains: 60 files deep is read, also with at most 20 open
#    files; 65 deep is refused with its own message.
include_chain() {  # include_chain DEPTH: tavo.init includes inc1 ... incDEPTH
    printf '%s\n[GENERAL]\nINCLUDE = inc1.init\n' "$init_text" >"$d/tavo.init"
    i=1
    while [ $i -lt "$1" ]; do
        printf '[GENERAL]\nINCLUDE = inc%d.init\n' $((i + 1)) >"$d/inc$i.init"
        i=$((i + 1))
    done
    printf '[GENERAL]\nfilename_trans = %%b.ad.%%s\n' >"$d/inc$1.init"
}
fresh include60
include_chain 59
printf 'double f(double x) { return x * x; }\n' >"$d/p.c"
(cd "$d" && ulimit -n 20 && timeout 120 "$TAVO_BIN" -s -d fwdgrad p.c) >"$d.log" 2>&1
st=$?
[ $st -eq 0 ] && [ -f "$d/p.ad.c" ]
check "an INCLUDE chain 60 files deep, 20 open files at most" $? "status $st: $(tr '\n' ' ' <"$d.log")"
fresh include65
include_chain 70
printf 'double f(double x) { return x * x; }\n' >"$d/p.c"
tavo p.c
[ $st -eq 1 ] && grep -qx 'The INCLUDE chain of the initialization files goes deeper than 64 files at inc64.init.' "$d.log" &&
    [ ! -e "$d/p.ad.c" ]
check "an INCLUDE chain deeper than 64 files" $? "status $st: $(tr '\n' ' ' <"$d.log")"

# 5. Twelve thousand macros: the preprocessor's command line would be
#    longer than the system takes.
fresh defines
printf 'double f(double x) { return x * x; }\n' >"$d/p.c"
{
    echo '[DEFINES]'
    i=0
    while [ $i -lt 12000 ]; do echo "MACRO_NUMBER_$i = $i"; i=$((i + 1)); done
} >>"$d/tavo.init"
tavo p.c
[ $st -eq 1 ] && grep -Eq '^The command line of the C preprocessor for p\.c is too long \([0-9]+ bytes; the system takes 131071\): it carries the macros of -D and of the section DEFINES \([0-9]+ bytes\)' "$d.log" &&
    [ ! -e "$d/p.ad.c" ]
check "too many macros for one command line, named as what made it long" $? "status $st: $(tr '\n' ' ' <"$d.log")"

# 5b. A hundred thousand names under INACTIVE_FUNCTIONS (a list made from a
#     library's symbols), one of them the program's: more than a command
#     line takes, they reach the front end another way, and the listed
#     function stays inactive. No temporary file is left.
fresh inactive_many
printf '#include <math.h>\ndouble helper(double x) { return x * x; }\ndouble f(double x) { return sin(x) * x + helper(x); }\n' >"$d/p.c"
{
    printf '[INTRINSIC_FUNCTIONS]\nsin\n[INACTIVE_FUNCTIONS]\nhelper\n'
    i=0
    while [ $i -lt 100000 ]; do echo "library_symbol_$i"; i=$((i + 1)); done
} >>"$d/tavo.init"
tavo p.c
[ $st -eq 0 ] && derivative f 0.5 "sin(0.5) * 0.5 + 0.25" "cos(0.5) * 0.5 + sin(0.5)" &&
    [ -z "$(cd "$d" && ls -A | grep '^\.tavo\.tmp')" ]
check "100,000 names under INACTIVE_FUNCTIONS" $? "status $st: $(head -c 300 "$d.log") $(cat "$d.run" 2>/dev/null)"

# 6. A long init line (a value of 5000 characters) is no error.
fresh longline
printf 'double f(double x) { return x * x; }\n' >"$d/p.c"
printf '[DEFINES]\nLONG_VALUE = %s\n' "$(head -c 5000 /dev/zero | tr '\0' v)" >>"$d/tavo.init"
tavo p.c
[ $st -eq 0 ] && [ ! -s "$d.log" ]
check "a long init line gives no message" $? "status $st: $(tr '\n' ' ' <"$d.log")"

# 7. A thousand sources in one run, one past the database's limit: refused
#    before any work, with the first source past it, and the README states
#    the limit the message gives.
fresh many_sources
i=1
while [ $i -le 1000 ]; do printf 'double f%d(double x) { return x; }\n' $i >"$d/s$i.c"; i=$((i + 1)); done
set --
i=1
while [ $i -le 1000 ]; do set -- "$@" "s$i.c"; i=$((i + 1)); done
started=$(date +%s)
tavo "$@"
took=$(($(date +%s) - started))
set --
pattern='^Warning : Too many files: a run takes at most ([0-9]+) source files, and s1000\.c is the 1000th;'
limit=$(sed -En "s/$pattern.*/\1/p" "$d.log")
[ $st -eq 1 ] && [ "$limit" = 999 ] && [ $took -lt 20 ] && [ -z "$(cd "$d" && ls -A | grep -v '^s[0-9]*\.c$' | grep -v tavo.init)" ]
check "a run of more sources than the database numbers" $? "status $st, $took s: $(tr '\n' ' ' <"$d.log")"
tr '\n' ' ' <"$here/../../README.md" | grep -q "A run takes at most $limit sources"
check "the README states the limit of sources" $? "limit $limit"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
