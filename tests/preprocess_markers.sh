#!/bin/sh
# preprocess.pl as tavo runs it: the macros file first inside a marker pair
# with an empty name, include markers around system and user includes (user
# headers copied in, so that their own includes are marked too), a marker
# after each #define, none where a declaration may not stand; and the
# compiler's messages still name the original file and line.
: "${TAVO:?}" "${TAVO_ARCH:?}"
PREPROCESS="$TAVO/bin/preprocess.pl"
C2PDB="$TAVO/bin/$TAVO_ARCH/c2pdb"
CC=${CC:-cc}
. "$(dirname "$0")/scratch.sh"
scratch preprocess_markers

mkdir inc
cat >inc/util.h <<'H'
#ifndef UTIL_H
#define UTIL_H
#include <math.h>
static double sq(double x) { return x * x; }
#endif
H
printf '1, 2, 3\n' >table.inc
cat >a.c <<'C'
#include <stdio.h>
#include "util.h"
#define N 3
#define MSG "say \"hi\""
int table[] = {
#include "table.inc"
};
int main(void) { return (int)sq(N) - 9 + table[0] - 1; }
C
printf 'typedef double InactiveDouble;\n' >.tavo.tmp.0

perl "$PREPROCESS" a.c a.c_1.c 0 1 ., ".,inc," .tavo.tmp.0 2>pp.err || fail "preprocess.pl failed: $(cat pp.err)"
grep -n 'g_ad_' a.c_1.c | sed 's/^[0-9]*://' >markers
cat >expected <<'M'
char *g_ad_SYSTEM_INCLUDE_BEGIN1 = "";
char *g_ad_SYSTEM_INCLUDE_END1 = "";
char *g_ad_SYSTEM_INCLUDE_BEGIN2 = "stdio.h";
char *g_ad_SYSTEM_INCLUDE_END2 = "stdio.h";
char *g_ad_USER_INCLUDE_BEGIN3 = "util.h";
char *g_ad_USER_DEFINE_DEF4 = "#define UTIL_H";
char *g_ad_SYSTEM_INCLUDE_BEGIN5 = "math.h";
char *g_ad_SYSTEM_INCLUDE_END5 = "math.h";
char *g_ad_USER_INCLUDE_END3 = "util.h";
char *g_ad_USER_DEFINE_DEF6 = "#define N 3";
M
# The define holding \" cannot travel in a marker string: it is kept for
# the preprocessor only, with a warning.
diff expected markers >/dev/null || fail "markers differ: $(diff expected markers | head -5)"
grep -q 'warning: #define holding' pp.err || fail "no warning for the define holding \\\""
head -1 a.c_1.c | grep -q '^char \*g_ad_SYSTEM_INCLUDE_BEGIN1 = "";$' || fail "the macros file does not come first"
grep -q '^typedef double InactiveDouble;$' a.c_1.c || fail "the macros file's content is missing"

# The whole pipeline runs, and the program works.
$CC -E a.c_1.c >a.c_2.c 2>cpp.err || fail "cc -E failed: $(head -2 cpp.err)"
"$C2PDB" a.c_2.c || fail "c2pdb failed"
$CC -o prog a.c_2.c -lm 2>/dev/null && ./prog || fail "the preprocessed program does not run"

# A syntax error after the markers is reported at its own line.
cat >b.c <<'C'
#include <stdio.h>
#define X 1

int main(void)
{
    int y = X +;
    return y;
}
C
perl "$PREPROCESS" b.c b.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null || fail "preprocess.pl failed on b.c"
$CC -E b.c_1.c >b.c_2.c 2>/dev/null
"$C2PDB" b.c_2.c >b.out 2>&1 && fail "c2pdb accepted a syntax error"
grep -q '^b.c:6:[0-9]*: error' b.out || fail "the error is not reported at b.c:6: $(head -1 b.out)"

# An #undef travels like a #define: tavo writes the define's text back into
# its output, where a name the source had undefined again would otherwise
# be replaced in the code after it.
cat >u.c <<'C'
int y = 1, x = 2;
#define x y
int f(void) { return x; }
#undef x
int g(void) { return x; }
C
perl "$PREPROCESS" u.c u.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null || fail "preprocess.pl failed on u.c"
grep 'g_ad_USER_DEFINE_DEF' u.c_1.c | sed 's/^char \*g_ad_USER_DEFINE_DEF[0-9]* = //' >u.markers
printf '"#define x y";\n"#undef x";\n' >u.expected
diff u.expected u.markers >/dev/null || fail "define and undef markers differ: $(diff u.expected u.markers | head -4)"

# Headers that include each other through "../" paths: the cycle is seen
# however the path is spelled, and each header is copied once.
mkdir -p cyc/inc
printf '#ifndef A_H\n#define A_H\n#include "../inc/b.h"\nint fa(void);\n#endif\n' >cyc/inc/a.h
printf '#ifndef B_H\n#define B_H\n#include "../inc/a.h"\nint fb(void);\n#endif\n' >cyc/inc/b.h
printf '#include "inc/a.h"\nint main(void) { return fa == 0 || fb == 0; }\n' >cyc/m.c
(cd cyc && perl "$PREPROCESS" m.c m.c_1.c 0 1 ., ".,inc," ../.tavo.tmp.0) 2>cyc.err || fail "preprocess.pl failed on the include cycle"
[ "$(grep -c 'g_ad_USER_INCLUDE_BEGIN' cyc/m.c_1.c)" = 3 ] || fail "the include cycle was copied $(grep -c 'g_ad_USER_INCLUDE_BEGIN' cyc/m.c_1.c) times"
! grep -q 'Deep recursion' cyc.err || fail "preprocess.pl recursed into the include cycle"
(cd cyc && $CC -E -Iinc m.c_1.c >/dev/null 2>&1) || fail "the include cycle does not preprocess"

# A header of a directory the user gave is the user's whatever its
# brackets: <util.h> found in inc is copied in with user markers. A header
# of the compiler's own directories is a system header whatever its
# brackets: c2pdb renames the markers of "stdio.h", which the preprocessor's
# line marker flags as one (flag 3).
printf '#include <util.h>\n#include "stdio.h"\ndouble f(double x) { return sq(x) + sqrt(x); }\n' >angle.c
perl "$PREPROCESS" angle.c angle.c_1.c 0 1 ., ".,inc," .tavo.tmp.0 2>/dev/null || fail "preprocess.pl failed on angle.c"
grep -o 'g_ad_[A-Z_]*[0-9]* = "[a-z.]*"' angle.c_1.c >angle.markers
cat >angle.expected <<'M'
g_ad_SYSTEM_INCLUDE_BEGIN1 = ""
g_ad_SYSTEM_INCLUDE_END1 = ""
g_ad_USER_INCLUDE_BEGIN2 = "util.h"
g_ad_SYSTEM_INCLUDE_BEGIN4 = "math.h"
g_ad_SYSTEM_INCLUDE_END4 = "math.h"
g_ad_USER_INCLUDE_END2 = "util.h"
g_ad_USER_INCLUDE_BEGIN5 = "stdio.h"
g_ad_USER_INCLUDE_END5 = "stdio.h"
M
diff angle.expected angle.markers >/dev/null || fail "markers of <util.h> differ: $(diff angle.expected angle.markers | head -4)"
grep -q 'static double sq' angle.c_1.c || fail "<util.h> of the include directory was not copied in"
$CC -E -Iinc angle.c_1.c >angle.c_2.c 2>/dev/null || fail "cc -E failed on angle.c"
"$C2PDB" angle.c_2.c || fail "c2pdb failed on angle.c"
"$TAVO/bin/pdb2c" angle.c_2.dep >angle.back 2>&1 || fail "pdb2c failed on angle.c"
for m in "SYSTEM_INCLUDE_BEGIN5" "SYSTEM_INCLUDE_END5" "USER_INCLUDE_BEGIN2"; do
    grep -q "g_ad_$m " angle.back || fail "c2pdb did not keep or rename the marker $m: $(grep g_ad_ angle.back | head -8 | tr '\n' ' ')"
done

# Where a declaration may stand: after the code before the directive, a
# define gets its marker (1) or not (0). Literals, comments and the braces of
# initializers, structs and linkage blocks, on one line and across lines.
scan() {
    printf '%s\n#define M 1\nint z;\n' "$1" >scan.c
    perl "$PREPROCESS" scan.c scan.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null || { fail "preprocess.pl failed on: $1"; return; }
    [ "$(grep -c 'g_ad_USER_DEFINE_DEF' scan.c_1.c)" = "$2" ] || fail "a define after '$1' has $(grep -c 'g_ad_USER_DEFINE_DEF' scan.c_1.c) markers, not $2"
}
scan 'char *s = "{ \" // /*";' 1
scan "char c = '\\\\'; char d = '{';" 1
scan 'int a[] = { 1, /* } */' 0
scan 'int a[] = { 1, "}",' 0
scan 'struct s { int i;' 0
scan 'extern "C" {' 1
scan 'extern "D" {' 0
scan 'int f(void) { do {' 1
scan 'int y = 2; // {' 1
scan 'int y = 2 + /* ; */' 0
scan '/* { ; */ int y = 2 *
/* } */ 3;' 1
scan 'int y = /* a
comment ; */ 2 +' 0
scan 'char *t = "a\\"; int w = 1 /' 0

# Only one branch of a group is kept: the text of another (template lines
# of a configure step, code set aside) does not decide where a define
# stands after the group, whose branches each begin where the group does.
scan '#if 0
@PACKAGE_DECLS@
#endif' 1
scan 'int f(void) {
#ifdef A
    x = @X@
#else
    return 0;
#endif' 1
scan '#ifdef A
int f(int a) {
#else
int f(long a) {
#endif
int z;' 1
scan 'int a[] = {
#if 0
};
#endif' 0

# After a macro use without a ';' of its own, an #undef gets its marker (1)
# when the use expands to code that ends with ';' or '}' (a statement macro,
# also through another macro), and not (0) otherwise.
undef_after() {
    printf '#define S(i) x[i]++; // one\n#define B(i) { x[i]--; }\n#define T S(0) S(1)\n#define Q(a) ((a) * (a))\n#define D(i) do { x[i] = 0; } while (0)\nint x[2], y;\nvoid f(void) {\n%s\n#undef U\n}\n' "$1" >undef.c
    perl "$PREPROCESS" undef.c undef.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null || { fail "preprocess.pl failed on: $1"; return; }
    [ "$(grep -c '"#undef U"' undef.c_1.c)" = "$2" ] || fail "an #undef after '$1' has $(grep -c '"#undef U"' undef.c_1.c) markers, not $2"
}
undef_after 'S(0) S(1)' 1
undef_after 'B(1) /* ) */' 1
undef_after 'T' 1
undef_after 'y = Q(2)' 0
undef_after 'D(0)' 0
undef_after 'f()' 0
undef_after 'y = S' 0

# A define alone in an #ifndef of its name keeps the guard: its own marker.
printf '#ifndef H_\n#define H_\n#ifndef _GNU_SOURCE\n# define _GNU_SOURCE 1\n#endif\n#endif\n' >guard.c
perl "$PREPROCESS" guard.c guard.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null || fail "preprocess.pl failed on guard.c"
[ "$(grep -o 'g_ad_USER_DEFINE_[A-Z]*' guard.c_1.c | tr '\n' ' ')" = 'g_ad_USER_DEFINE_DEF g_ad_USER_DEFINE_IFNDEF ' ] ||
    fail "guarded define markers: $(grep g_ad_USER guard.c_1.c)"

# An #include of a macro is that of the header the macro names when it was
# given exactly one value, the macros file's first: a define under a
# condition and an #undef count as another value once the macro has one.
# The header is copied in (1) or left to the preprocessor (0).
printf 'int in_h;\n' >h.h
computed() {
    printf '%b' "$1" >computed.tmp
    printf '%b\n#include H\n' "$2" >computed.c
    perl "$PREPROCESS" computed.c computed.c_1.c 0 1 ., ., computed.tmp 2>/dev/null || { fail "preprocess.pl failed on: $2"; return; }
    [ "$(grep -c '^int in_h;$' computed.c_1.c)" = "$3" ] || fail "macros '$1', source '$2': h.h copied $(grep -c '^int in_h;$' computed.c_1.c) times, not $3"
}
computed '#define H "h.h"\n' '' 1
computed '#define H "h.h"\n' '#undef H\n#define H "h.h"' 0
computed '' '#undef H\n#define H "h.h"' 1
computed '' '#define H "h.h"\n#undef H' 0
computed '' '#if X\n#define H "h.h"\n#endif' 0
computed '' '#define H <h.h>\n#define H "g.h"' 0
computed '' '#define H "h.h"x' 1
computed '' '#define H "h.h" /* x */' 0
computed '#define H <h.h>\n' '#ifndef G\n#define G\n#ifdef H\n#undef H\n#endif\n#endif' 0

# The scan's work grows with the text, not with its square: 200,000 empty
# lines, then code and a directive, take a tenth of a second (a search run
# again from each empty line took over a minute).
awk 'BEGIN { for (i = 0; i < 200000; i++) print ""; print "int x;"; print "#define M 1" }' >blank.c
timeout 30 perl "$PREPROCESS" blank.c blank.c_1.c 0 1 ., ., .tavo.tmp.0 2>/dev/null ||
    fail "preprocess.pl failed or took over 30 s on 200,000 empty lines"
grep -q '^#line 200003 "blank.c"$' blank.c_1.c || fail "no marker and #line after the define that follows 200,000 empty lines"

if [ $failures -eq 0 ]; then
    echo "all preprocess.pl checks passed"
    exit 0
fi
exit 1
