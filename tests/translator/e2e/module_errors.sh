#!/bin/sh
# Bad module output ends a run with a message and status 1 and leaves no
# output file behind: module programs that fail, write nothing, write a
# truncated or garbled file, name a handle that was never sent, or return
# the wrong number of results. So does a source construct tavo refuses.
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); KEEP=1 keeps the work directory.

: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
TAVO_BIN="$TAVO/bin/tavo"
FWD="$TAVO/bin/fwdgrad"
for f in "$TAVO_BIN" "$FWD"; do
    [ -x "$f" ] || { echo "$0: $f is missing" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/moderr.XXXXXX") || exit 1
if [ "${KEEP:-0}" = 1 ]; then
    echo "work directory: $work" >&2
else
    trap 'rm -rf "$work"' EXIT
fi

cat >"$work/f.c" <<'EOC'
double f(double x, double y)
{
    double z;
    z = x * y + 2.0;
    z = z * x;
    return z;
}
EOC

passed=0
failed=0

# case NAME 'module script body' 'expected message (grep -E)' ['init lines']
case_() {
    name=$1
    body=$2
    expect=$3
    init=${4:-}
    dir="$work/$name"
    mkdir -p "$dir"
    cp "$work/f.c" "$dir/"
    printf '#!/bin/sh\nFWD="%s"\n%s\n' "$FWD" "$body" >"$dir/mod"
    chmod +x "$dir/mod"
    printf '[MODULES]\nm = deriv,1,./mod\n%s' "$init" >"$dir/tavo.init"
    (cd "$dir" && "$TAVO_BIN" -s -d m f.c) >"$dir/log" 2>&1
    status=$?
    why=
    [ $status -eq 1 ] || why="status $status"
    grep -Eq "$expect" "$dir/log" || why="$why; message not found: $expect"
    [ -e "$dir/f.ad.c" ] && why="$why; f.ad.c was written"
    [ -e "$dir/ad_deriv.h" ] && why="$why; ad_deriv.h was written"
    if [ -z "$why" ]; then
        passed=$((passed + 1))
        echo "PASS $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name:$why ($(head -c 300 "$dir/log" | tr '\n' ' '))"
    fi
}

case_ exit3 'exit 3' 'Error in executing the m Module \(file name: \./mod\)'
case_ no_output 'exit 0' 'Module error: m wrote no output'
# A refusal of tree k names the user's statement that tree stands for.
case_ refused 'echo "m: $1: tree 2: cannot do this" >&2; exit 1' \
    '^f\.c, line 5: Error in executing the m Module'
case_ truncated '"$FWD" "$1" "$2" || exit 1
n=$(wc -c <"$2"); head -c $((n - 12)) "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: the output of m .* is malformed: tree [0-9]+ is cut off'
case_ garbage 'printf "[ BIND_T ]\n[ FOO_T [ ( ] ]\n" >"$2"' \
    'Module error: the output of m .* is malformed'
case_ unknown_link '"$FWD" "$1" "$2" || exit 1
sed "s/LINK_A = [0-9]*/LINK_A = 987654/" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: unknown LINK_A 987654'
case_ too_few '"$FWD" "$1" "$2" || exit 1
sed "\$d" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: function f: [0-9]+ results returned for [0-9]+ statements sent'
case_ unknown_type '"$FWD" "$1" "$2" || exit 1
sed "s/ASSGN_T/FOO_T/" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: a result holds a node of type INVALID_T'
case_ const_without_value '"$FWD" "$1" "$2" || exit 1
sed "s/\[+ VALUE_A = [^+]*+\]//" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: CONST_T node without VALUE_A'
# Constants are pasted into the output: only C constants pass, and a NUL
# byte would silently end a value (2.5 read as 2).
case_ const_not_c '"$FWD" "$1" "$2" || exit 1
sed "s|VALUE_A = 2.0 |VALUE_A = 1 /* |" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: constant "1 /\*" is not a C constant'
case_ const_default_not_c '"$FWD" "$1" "$2" || exit 1
sed "s|default=\([0-9]*\)|default=\1/*|" "$2" >"$2.t" && mv "$2.t" "$2"' \
    'Module error: the default of ad_GRAD_MAX, "[0-9]+/\*", is not a C constant'
case_ nul_byte '"$FWD" "$1" "$2" || exit 1
perl -pi -e "s/VALUE_A = 2.0 /VALUE_A = 2\\0.5 /" "$2"' \
    'Module error: the output of m .* is malformed: it holds a NUL byte \(at byte [0-9]+\)'
# A key of the module's init-file section that the exchange text cannot
# carry back under its own name.
case_ key_not_carried '"$FWD" "$1" "$2"' \
    'The key "a=b" of the init-file section \[m\] cannot be sent to the modules' \
    '[m]
"a=b" = 1
'

# refuse NAME 'source' 'expected message (grep -E)' [cpp]: a construct tavo
# cannot translate soundly ends the run with the file, the line and the
# construct, status 1 and no output, under the real module. With cpp the
# source is g.cpp, translated with -C.
refuse() {
    dir="$work/$1"
    mkdir -p "$dir"
    ext=${4:-c}
    lang=
    [ "$ext" = cpp ] && lang=-C
    printf '%s\n' "$2" >"$dir/g.$ext"
    printf '[MODULES]\nfwdgrad = deriv,1,%s\n' "$FWD" >"$dir/tavo.init"
    (cd "$dir" && "$TAVO_BIN" -s $lang -d fwdgrad "g.$ext") >"$dir/log" 2>&1
    status=$?
    why=
    [ $status -eq 1 ] || why="status $status"
    grep -Eq "$3" "$dir/log" || why="$why; message not found: $3"
    [ -e "$dir/g.ad.$ext" ] && why="$why; g.ad.$ext was written"
    if [ -z "$why" ]; then
        passed=$((passed + 1))
        echo "PASS $1"
    else
        failed=$((failed + 1))
        echo "FAIL $1:$why ($(head -c 300 "$dir/log" | tr '\n' ' '))"
    fi
}

# Braces for an object of a class with a constructor mean a call of it;
# taken member by member they would bypass it.
refuse class_braces 'class Q {
public:
    Q(double a, double b) : a_(2 * a), b_(b) {}
    double ev(double x) const { return a_ * x + b_; }

private:
    double a_, b_;
};
double g(double *x)
{
    Q arr[2] = {{1, x[0]}, {x[1], 2}};
    return arr[1].ev(x[0]) + arr[0].ev(2);
}' '^g\.cpp, line 11: the initializer list gives braces to an object of class Q, which has a constructor' cpp

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
