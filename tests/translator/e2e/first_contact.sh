#!/bin/sh
# What a new user meets first, each as a real run in a directory of its own:
# the words of the message, the status, and that the run leaves nothing
# behind but its outputs (on success) and nothing at all (on failure):
#   - a wrong environment: TAVO naming no directory or no tavo home,
#     TAVO_ARCH naming no directory of the front end (upper- and lower-case
#     variables), each message naming the places looked in and the variable;
#   - typos in the init or control file (a section, a key, a name under each
#     of the name sections): a warning with the file, the line and the
#     nearest known word, and the status of the run without the typo;
#   - `cpp = cc -E` without quotes: refused before the compiler runs (no
#     a.out);
#   - a newline in a source or -I name: refused first, naming where it was
#     given; "--" ends the options;
#   - the temporary and exchange files of a run killed by SIGKILL: the next
#     run removes them, and only those whose process is gone.
# One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); KEEP=1 keeps the work directory.

# $tavo_run and the lists of files are split into words on purpose.
# shellcheck disable=SC2086
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work first_contact

# Four lines: an entry added after them is on line 5.
init_text='[MODULES]
fwdgrad = deriv,1,fwdgrad
[SYSTEM]
cpp = "cc -E"'
prog='#include <math.h>
typedef double real_t;
double scale = 2.0;
double helper(real_t y) { return y * y; }
double energy(double x) { return scale * x * helper(x); }'

# fresh NAME [INIT LINES]: a work directory $d with p.c and tavo.init (the
# lines appended), and the listing it starts with.
fresh() {
    d="$work/$1"
    mkdir -p "$d"
    printf '%s\n' "$prog" >"$d/p.c"
    printf '%s\n' "$init_text" >"$d/tavo.init"
    [ -n "$2" ] && printf '%s\n' "$2" >>"$d/tavo.init"
    (cd "$d" && ls -A) >"$d.before"
}

# run ENV-ARGS...: `env ENV-ARGS...` in $d (so the last words are the
# command); status in $st, output in $d.log.
run() {
    (cd "$d" && exec env "$@") >"$d.log" 2>&1
    st=$?
}

# expect LABEL STATUS 'NEW FILES' TEXT...: the status, each TEXT a line
# part of the output, and the directory holding what it started with and
# exactly the new files (blank-separated, in ls order).
expect() {
    label=$1
    want=$2
    new=$3
    shift 3
    why=
    [ "$st" -eq "$want" ] || why="status $st"
    for text in "$@"; do
        grep -qF -- "$text" "$d.log" || why="$why; no \"$text\""
    done
    # The header check's answer, kept for the runs after (.tavo.names.*),
    # comes with every run that succeeds.
    after=$(cd "$d" && ls -A | grep -v '^\.tavo\.names\.' | tr '\n' ' ')
    wanted=$({ cat "$d.before"; for f in $new; do echo "$f"; done; } | LC_ALL=C sort | tr '\n' ' ')
    [ "$(printf '%s\n' $after | LC_ALL=C sort | tr '\n' ' ')" = "$wanted" ] || why="$why; files: $after"
    check "$label" "$([ -z "$why" ]; echo $?)" "$why: $(tr '\n' ' ' <"$d.log")"
}

tavo_run="$TAVO_BIN -s -d fwdgrad"
outputs='p.ad.c ad_deriv.h'

# 1. The environment.
fresh no_home
rm "$d/tavo.init" "$d.before"
(cd "$d" && ls -A) >"$d.before"
run TAVO=/nonexistent/home TAVO_ARCH="$TAVO_ARCH" $tavo_run p.c
expect "TAVO naming no directory" 1 '' \
    "Cannot find the initialization file: tavo.init; it is neither in the working directory ($d/tavo.init)" \
    'nor in the tavo home that the variable TAVO names (/nonexistent/home/tavo.init); /nonexistent/home is no directory.' \
    'Set TAVO to the tavo home'
run -u TAVO tavo=/nonexistent/home TAVO_ARCH="$TAVO_ARCH" $tavo_run p.c
expect "tavo (lower case) naming no directory" 1 '' 'the variable tavo names (/nonexistent/home/tavo.init)' \
    'Set tavo to the tavo home'

fresh not_a_home
run TAVO="$work" TAVO_ARCH="$TAVO_ARCH" $tavo_run p.c
expect "TAVO naming a directory that is no tavo home" 1 '' \
    "Error: fwdgrad Module (file name: $work/bin/$TAVO_ARCH/fwdgrad) not found or executable!" \
    "Looked for fwdgrad in the working directory, in $work/bin (the variable TAVO names the home)" \
    "and in $work/bin/$TAVO_ARCH (the variable TAVO_ARCH)."

fresh wrong_arch
run TAVO_ARCH=nosuch $tavo_run p.c
expect "TAVO_ARCH naming no directory of the front end" 1 '' \
    "Cannot run the front end c2pdb: there is no program $TAVO/bin/nosuch/c2pdb." \
    "The variable TAVO_ARCH names its directory under $TAVO/bin (nosuch); set it to one that holds c2pdb: $TAVO_ARCH."
run -u TAVO_ARCH tavo_arch=nosuch $tavo_run -C p.c
expect "tavo_arch (lower case) naming no directory of the front end" 1 '' \
    "Cannot run the front end cxx2pdb: there is no program $TAVO/bin/nosuch/cxx2pdb. The variable tavo_arch"

# 2. Typos in the init file: a warning each, the run as without them.
typo() { # typo LABEL 'INIT LINES' TEXT
    fresh "$1" "$2"
    run $tavo_run p.c
    expect "$1" 0 "$outputs" "Warning: $3"
}
typo section '[INACTIVE_FUNCTION]
helper' 'tavo.init, line 5: tavo reads no section [INACTIVE_FUNCTION]; did you mean [INACTIVE_FUNCTIONS]?'
typo section_case '[modules]' 'tavo.init, line 5: tavo reads no section [modules]; did you mean [MODULES]?'
typo unknown_section '[EXTRAS]
x = 1' 'tavo.init, line 5: tavo reads no section [EXTRAS]: its entries are ignored.'
typo general_key '[GENERAL]
prefx = ad_' 'tavo.init, line 6: tavo reads no key prefx in the section [GENERAL]; did you mean prefix?'
typo system_key '[SYSTEM]
cp = "cc -E"' 'tavo.init, line 6: tavo reads no key cp in the section [SYSTEM]; did you mean cpp?'
typo module_key '[fwdgrad]
grad_mx = 1' 'tavo.init, line 6: tavo reads no key grad_mx in the section [fwdgrad]; did you mean grad_max?'
typo active_function '[ACTIVE_FUNCTIONS]
enrgy' 'tavo.init, line 6: no translated unit defines, declares or uses enrgy, listed under [ACTIVE_FUNCTIONS]; did you mean energy?'
typo inactive_function '[INACTIVE_FUNCTIONS]
halper' 'tavo.init, line 6: no translated unit defines, declares or uses halper, listed under [INACTIVE_FUNCTIONS]; did you mean helper?'
typo inactive_variable '[INACTIVE_VARIABLES]
scal' 'tavo.init, line 6: no translated unit defines, declares or uses scal, listed under [INACTIVE_VARIABLES]; did you mean scale?'
typo inactive_type '[INACTIVE_TYPES]
reel_t' 'tavo.init, line 6: no translated unit defines, declares or uses reel_t, listed under [INACTIVE_TYPES]; did you mean real_t?'
typo intrinsic '[INTRINSIC_FUNCTIONS]
sqrt
sqr' 'tavo.init, line 7: no translated unit defines, declares or uses sqr, listed under [INTRINSIC_FUNCTIONS]; did you mean sqrt?'

# A control file is checked the same way; a correct name, and a function
# the run-time differentiates that the program does not call, are not
# reported.
fresh control '[INTRINSIC_FUNCTIONS]
sqrt
tanh'
printf '[SYSTM]\n' >"$d/typo.ctl"
(cd "$d" && ls -A) >"$d.before"
run $tavo_run -i typo.ctl p.c
expect "a typo in the control file" 0 "$outputs" \
    'Warning: typo.ctl, line 1: tavo reads no section [SYSTM]; did you mean [SYSTEM]?'
[ "$(grep -c Warning "$d.log")" -eq 1 ]
check "only the typo is reported" $? "$(tr '\n' ' ' <"$d.log")"

# Under -t the other units may hold a name: none is checked.
fresh per_file '[ACTIVE_FUNCTIONS]
solve'
run $tavo_run -t p.c
expect "no name checked under -t" 0 "$outputs"
! grep -q Warning "$d.log"
check "no warning under -t" $? "$(tr '\n' ' ' <"$d.log")"

# 3. The preprocessor entry without quotes keeps "cc" alone, which would
#    compile and link.
fresh cpp_unquoted
sed 's/^cpp = .*/cpp = cc -E/' "$d/tavo.init" >"$d/init" && mv "$d/init" "$d/tavo.init"
run $tavo_run p.c
expect "cpp = cc -E without quotes" 1 '' \
    'The preprocessor command cpp = cc of the section SYSTEM (tavo.init, line 4) is a compiler without -E' \
    'Write cpp = "cc -E": a value with blanks needs double quotes.'

# 4. Names on the command line.
fresh newline_source
run $tavo_run "$(printf 'p\n.c')"
expect "a newline in a source name" 1 '' 'The source name "p\n.c" holds a newline'
run $tavo_run -I "$(printf 'in\nc')" p.c
expect "a newline in an -I name" 1 '' 'The directory given to -I "in\nc" holds a newline'

fresh dash_source
cp "$d/p.c" "$d/-p.c"
(cd "$d" && ls -A) >"$d.before"
run $tavo_run -- -p.c
expect "-- ends the options" 0 '-p.ad.c ad_deriv.h'

# 5. The leftovers of runs killed by SIGKILL. A stand-in preprocessor holds
#    the run while it is killed; the next run removes what it left, and
#    the files of a process that still runs stay.
fresh killed
cat >"$d/slowcpp" <<'EOF'
#!/bin/sh
echo $$ >slowcpp.pid
sleep 30
EOF
chmod +x "$d/slowcpp"
sed 's/^cpp = .*/cpp = .\/slowcpp/' "$d/tavo.init" >"$d/slow.init"
(cd "$d" && ls -A) >"$d.before"
(cd "$d" && exec "$TAVO_BIN" -s -d fwdgrad -i slow.init p.c) >"$d.killed.log" 2>&1 &
killed=$!
i=0
while [ ! -s "$d/slowcpp.pid" ] && [ $i -lt 400 ] && kill -0 $killed 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
kill -9 $killed
wait $killed 2>/dev/null
[ -s "$d/slowcpp.pid" ] && kill "$(cat "$d/slowcpp.pid")" 2>/dev/null
rm -f "$d/slowcpp.pid"
left=$(cd "$d" && ls -A | grep -c "^\.tavo\.tmp\.$killed\.")
[ "$left" -ge 1 ]
check "a killed run leaves its temporary files" $? "$(cd "$d" && ls -A | tr '\n' ' ')"
sleep 30 &
alive=$!
: >"$d/.tavo.tmp.$alive.0"
: >"$d/.tavo.$alive.oxr1"
run $tavo_run p.c
expect "the next run removes the killed run's files, not a live one's" 0 \
    "$outputs .tavo.tmp.$alive.0 .tavo.$alive.oxr1"
kill $alive

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
