#!/bin/sh
# Failures of the front-end stand-ins: c2pdb on a file the compiler rejects
# or that holds what the database cannot store exits 1 with a message naming
# the file and line and leaves no database behind; preprocess.pl refuses a
# wrong command line and a missing macros file without writing its output.
: "${TAVO:?}" "${TAVO_ARCH:?}"
C2PDB="$TAVO/bin/$TAVO_ARCH/c2pdb"
PREPROCESS="$TAVO/bin/preprocess.pl"
CC=${CC:-cc}
work=$(mktemp -d "${TMPDIR:-/tmp}/frontend_errors.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_c2pdb_failure NAME PATTERN: NAME.c through cc -E and c2pdb must
# fail with PATTERN on standard error and no NAME.c_2.dep.
expect_c2pdb_failure() {
    $CC -E "$1.c" >"$1.c_2.c" 2>/dev/null
    echo stale >"$1.c_2.dep"
    "$C2PDB" "$1.c_2.c" >"$1.out" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$1: c2pdb exited with $status"
    grep -q "$2" "$1.out" || fail "$1: no message matching '$2' in: $(cat "$1.out")"
    [ ! -e "$1.c_2.dep" ] || fail "$1: a database file was left behind"
}

printf 'int main(void)\n{\n    int x = ;\n    return 0;\n}\n' >syntax.c
expect_c2pdb_failure syntax '^syntax.c:3:[0-9]*: error: '

printf '#include <stdio.h>\nint main(void)\n{\n    long long big = 1;\n    return (int)big;\n}\n' >longlong.c
expect_c2pdb_failure longlong '^longlong.c:4:[0-9]*: error: the type long long cannot be stored'

printf 'int main(void)\n{\n    int v[2] = {[1] = 3};\n    return v[1];\n}\n' >designated.c
expect_c2pdb_failure designated '^designated.c:3:[0-9]*: error: a designated initializer cannot be stored'

printf '#include <math.h>\nstatic int helper(void) __attribute__((unused));\nint main(void) { return 0; }\n' >attribute.c
expect_c2pdb_failure attribute '^attribute.c:2:[0-9]*: error: an attribute cannot be stored'

printf 'int counter __asm__("other_name");\nint main(void) { return counter; }\n' >asmlabel.c
expect_c2pdb_failure asmlabel '^asmlabel.c:1:[0-9]*: error: an asm label cannot be stored'

printf 'int main(void)\n{\n    _Bool flag = 1;\n    return flag;\n}\n' >bool.c
expect_c2pdb_failure bool '^bool.c:3:[0-9]*: error: the type _Bool cannot be stored'

# A type name with a declarator part is refused, never mistaken for an
# expression such as its array size.
printf 'int main(void)\n{\n    return (int)sizeof(int[3]);\n}\n' >sizeoftype.c
expect_c2pdb_failure sizeoftype '^sizeoftype.c:3:[0-9]*: error: sizeof of this type form cannot be stored'

# va_arg is no call and no operand: it must not be stored as its list
# argument alone.
printf '#include <stdarg.h>\nint first(int n, ...)\n{\n    va_list ap;\n    int v;\n    va_start(ap, n);\n    v = va_arg(ap, int);\n    va_end(ap);\n    return v;\n}\n' >vaarg.c
expect_c2pdb_failure vaarg '^vaarg.c:7:[0-9]*: error: va_arg cannot be stored'

# The database has no thread-local storage class; a variable must not
# silently become one shared by all threads.
printf 'static _Thread_local int counter = 1;\nint main(void)\n{\n    return counter - 1;\n}\n' >tls.c
expect_c2pdb_failure tls '^tls.c:1:[0-9]*: error: a thread-local variable cannot be stored'

# The database keeps no packing: a struct laid out under #pragma pack (which
# survives the preprocessor) or with a packed attribute is refused rather
# than written back with the natural layout.
printf '#pragma pack(push, 1)\nstruct rec { char c; int i; };\n#pragma pack(pop)\nint main(void)\n{\n    return (int)sizeof(struct rec) - 5;\n}\n' >pack.c
expect_c2pdb_failure pack '^pack.c:2:[0-9]*: error: a packed struct or union layout cannot be stored'
printf 'struct rec { char c; int i; } __attribute__((packed));\nint main(void)\n{\n    return (int)sizeof(struct rec) - 5;\n}\n' >packattr.c
expect_c2pdb_failure packattr '^packattr.c:1:[0-9]*: error: an attribute cannot be stored'
printf 'enum small { A, B } __attribute__((packed));\nint main(void)\n{\n    return (int)sizeof(enum small) - 1;\n}\n' >packenum.c
expect_c2pdb_failure packenum '^packenum.c:1:[0-9]*: error: an attribute cannot be stored'

"$C2PDB" >usage.out 2>&1 && fail "c2pdb without an argument succeeded"
grep -q '^Usage: c2pdb' usage.out || fail "c2pdb without an argument: no usage line"
"$C2PDB" missing.c >missing.out 2>&1 && fail "c2pdb on a missing file succeeded"

# preprocess.pl: 7 arguments (empty macro names) and 8 both work; a wrong
# count and a missing macros file fail without output.
printf 'int x;\n' >p.c
printf '#define __attribute__(x)\n' >macros
perl "$PREPROCESS" p.c p.c_1.c 0 1 ., ., macros || fail "preprocess.pl with 7 arguments"
perl "$PREPROCESS" p.c q.c_1.c 0 1 ., ., M1,M2, macros || fail "preprocess.pl with 8 arguments"
cmp -s p.c_1.c q.c_1.c || fail "preprocess.pl: the macro names changed the output"
perl "$PREPROCESS" p.c e.c_1.c 0 1 ., ., '' macros || fail "preprocess.pl with an empty macro-name argument"
cmp -s p.c_1.c e.c_1.c || fail "preprocess.pl: the empty macro-name argument changed the output"
perl "$PREPROCESS" p.c r.c_1.c 0 1 ., . >/dev/null 2>&1 && fail "preprocess.pl with 6 arguments succeeded"
[ ! -e r.c_1.c ] || fail "preprocess.pl with 6 arguments wrote its output"
perl "$PREPROCESS" p.c s.c_1.c 0 1 ., ., nosuchfile >/dev/null 2>&1 && fail "preprocess.pl without macros file succeeded"
[ ! -e s.c_1.c ] || fail "preprocess.pl without macros file wrote its output"

if [ $failures -eq 0 ]; then
    echo "all front-end failure checks passed"
    exit 0
fi
exit 1
