#!/bin/sh
# Attributes and preprocessing on the road, as a user meets them in a
# library's headers: tavo with the home's init file (module grad) on small
# sources. Attributes are judged only where the compiler sees them, and
# refused with the file, the line of their use and their name; the kept ones
# stand in the output; every message names the user's line after skipped
# blocks and a missing include; a #pragma once header reached two ways
# translates silently. One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH; CC (default cc); KEEP=1 keeps the work
# directory.

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
make_work attributes
cd "$work" || exit 1

tavo() { "$TAVO/bin/tavo" -s -d grad "$@"; }

# The end-to-end program's source (values and derivatives are checked
# there): each attribute it keeps is written back at its declaration,
# const and pure are gone, and the output compiles without a warning.
cp -r "$here/e2e/programs/attributes" kept
(cd kept && tavo -I inc user.c) >kept.log 2>&1
check "kept: translates" $? "$(cat kept.log)"
for a in 'attr_norm2(DERIV_TYPE  \*var_ret,const struct attr_pt  \*p) __attribute__((visibility("default")));' \
        '^__attribute__((constructor)) static void   setup_scale' '^static int  spare() __attribute__((unused));' \
        '^__attribute__((used)) static int  noted' '^__attribute__((weak)) void   attr_weak_twice' \
        '^ *__attribute__((fallthrough));' 'int  unused_local __attribute__((unused)) =' \
        '^static DERIV_TYPE  unit_gain __attribute__((aligned(64))) =' 'DERIV_TYPE  w\[2\] __attribute__((aligned(32)));'; do
    grep -q "$a" kept/user.ad.c
    check "kept: $a" $? "$(grep -n attribute kept/user.ad.c | head -20)"
done
! grep -v '^#define' kept/user.ad.c | grep -q 'const,\|pure\|noinline\|format\|nonnull\|__stdcall\|declspec'
check "kept: dropped attributes are gone" $? "$(grep -n 'attribute' kept/user.ad.c)"
$CC -Wall -Wextra -Werror -Wno-missing-braces -I. -Ikept -I"$TAVO/include" -c kept/user.ad.c -o kept.o 2>kept.cc
check "kept: the output compiles with -Wall -Wextra" $? "$(head -5 kept.cc)"

# A constructor that writes derivative objects runs before AD_Init():
# kept by default, refused where those objects live only after it.
printf 'static double scale = 1.0;\n__attribute__((constructor)) static void setup(void) { scale = 3.0 * scale; }\ndouble g(double x) { return scale * x; }\n' >ctor.c
tavo ctor.c >ctor.log 2>&1 && grep -q '^__attribute__((constructor)) static void   setup' ctor.ad.c
check "ctor: written back by default" $? "$(cat ctor.log)"
for opts in "-p" "-m assoc -j"; do
    rm -f ctor.ad.c
    tavo $opts ctor.c >ctor.log 2>&1
    [ $? -eq 1 ] && grep -q "^ctor.c, line 2: the function setup has the attribute constructor and writes derivative objects, which under ${opts% -j} exist" ctor.log && [ ! -e ctor.ad.c ]
    check "ctor: refused under $opts" $? "$(cat ctor.log)"
done

# Refused at the use: NAME, TEXT and the message (a pattern after
# "NAME.c:"). An attribute in a macro is judged at the line that uses it,
# not at its #define; one in a branch not taken or a macro not used passes.
# So does a pragma, written or made by _Pragma, that the output can go
# without.
while IFS='|' read -r name text message; do
    printf "$text" >"$name.c"
    tavo "$name.c" >"$name.log" 2>&1
    status=$?
    if [ -z "$message" ]; then
        check "$name: translates" $status "$(cat "$name.log")"
    else
        [ $status -eq 1 ] && grep -q "^$name.c:$message" "$name.log"
        check "$name: refused at its use" $? "status $status: $(cat "$name.log")"
        [ ! -e "$name.ad.c" ]
        check "$name: no output" $?
    fi
done <<'EOF_CASES'
section|#define PLACE __attribute__((section(".data.k")))\ndouble g(double x);\nPLACE double k = 1.0;\ndouble g(double x) { return k * x; }\n|3:[0-9]*: error: the attribute section
cleanup|static void rel(double *p) { (void)p; }\ndouble g(double x)\n{\n    double t __attribute__((cleanup(rel))) = x;\n    return t;\n}\n|4:[0-9]*: error: the attribute cleanup
alignedtype|typedef double adbl __attribute__((aligned(32)));\ndouble g(adbl x) { return x; }\n|1:[0-9]*: error: the attribute aligned
alignedmember|struct s { int n; double a __attribute__((aligned(32))); };\ndouble g(double x) { struct s v; v.a = x; return v.a; }\n|1:[0-9]*: error: the attribute aligned
alignedexpr|double g(double x)\n{\n    double t __attribute__((aligned(4 * sizeof(double)))) = x;\n    return t;\n}\n|3:[0-9]*: error: the attribute aligned with an argument other than a number
packed|struct s { char c; double a; } __attribute__((packed));\ndouble g(double x) { struct s v; v.a = x; return v.a; }\n|1:[0-9]*: error: .*packed
asmlabel|double k __asm__("k_label");\ndouble g(double x) { return k * x; }\n|1:[0-9]*: error: an asm label
tls|#include <math.h>\nstatic __thread double t __attribute__((unused));\ndouble g(double x) { t = x; return t; }\n|2:[0-9]*: error: the thread-local variable t
notseen|#if 0 && defined(_WIN32)\n__declspec(dllexport) double __stdcall g(double x);\n#elif defined(NEVER)\n__attribute__((section(".x"))) double g(double x);\n#endif\n#define OLD __attribute__((deprecated, section(".old")))\n#define NOTE __attribute__((deprecated, stdcall))\nNOTE double g(double x);\ndouble g(double x) { return x * x; }\n|
gccattr|struct s { int a; } __attribute__((scalar_storage_order("big-endian")));\ndouble g(double x) __attribute__((no_reorder, optimize("O2")));\ndouble g(double x) { return x; }\n|1:[0-9]*: error: the attribute scalar_storage_order
weakpragma|#define WEAK _Pragma("weak h")\ndouble h(double x) { return x; }\n_Pragma("GCC diagnostic push")\nWEAK\n|4:[0-9]*: error: #pragma weak cannot be kept
hints|#define IVDEP _Pragma("GCC ivdep")\ndouble g(double x)\n{\n    double s = 0;\n    int i;\n    _Pragma("GCC diagnostic push")\n    IVDEP\n    for (i = 0; i < 3; i++) s += x;\n#pragma omp simd\n    for (i = 0; i < 3; i++) s += x;\n#pragma clang loop vectorize(enable)\n    while (i-- > 0) s += x;\n    return s;\n}\n|
EOF_CASES
# Loop hints stay before their loops; OpenMP's pragma, which would run the
# translation's loop in threads, stays out.
grep -A1 '#pragma GCC ivdep' hints.ad.c | grep -q 'for (' && grep -A1 '#pragma clang loop vectorize(enable)' hints.ad.c |
    grep -q 'while (' && ! grep -q '#pragma omp' hints.ad.c
check "hints: each loop hint before its loop, no OpenMP" $? "$(cat hints.ad.c)"

# C++ attribute lists are judged by their names, scoped or not.
printf '[[gnu::section(".x")]] double g(double x) { return x; }\n' >scoped.cpp
tavo -C scoped.cpp >scoped.log 2>&1
[ $? -eq 1 ] && grep -q '^scoped.cpp:1:[0-9]*: error: the attribute section cannot be stored' scoped.log
check "scoped: refused at its use" $? "$(cat scoped.log)"

# Lines: after a skipped block that holds a #define or an include, and at
# a missing include, the preprocessor's and the front end's messages name
# the user's line and quote it.
printf '#include "nothere.h"\n' >skipped.h
printf '#include <math.h>\n#ifndef M_PI\n#define M_PI 3.14\n#endif\n#ifdef NEVER\n#include "skipped.h"\n#define SKIPPED 1\n#endif\n\ndouble g(double x)\n{\n    return nothing * x;\n}\n' >lines.c
tavo lines.c >lines.log 2>&1
grep -q '^lines.c:12:12: error: use of undeclared identifier' lines.log
check "lines: the front end names line 12" $? "$(cat lines.log)"
printf '#include <math.h>\n#ifndef M_PI\n#define M_PI 3.14\n#endif\n#include "nothere.h"\ndouble g(double x) { return x; }\n' >missing.c
tavo missing.c >missing.log 2>&1
grep -q '^missing.c:5:10: fatal error: nothere.h' missing.log && grep -q '#include "nothere.h"' missing.log
check "lines: the missing include is named at line 5" $? "$(cat missing.log)"

# #pragma once: a header reached by a computed include and a plain one, in
# either order and also inside a branch not taken, is read once, silently.
printf '#pragma once\nstruct pt { double x, y; };\nstatic double sq(double v) { return v * v; }\n' >once.h
printf '#define HEADER "once.h"\n#include HEADER\n#include "once.h"\ndouble g(double x) { return sq(x); }\n' >once1.c
printf '#ifdef NEVER\n#include "once.h"\n#endif\n#include "once.h"\n#define HEADER "once.h"\n#include HEADER\ndouble h(double x) { struct pt p = {x, x}; return sq(p.y); }\n' >once2.c
tavo once1.c once2.c >once.log 2>&1
check "once: translates" $? "$(cat once.log)"
[ ! -s once.log ]
check "once: nothing on the terminal" $? "$(cat once.log)"
$CC -Wall -Wextra -Werror -Wno-missing-braces -I. -I"$TAVO/include" -c once1.ad.c once2.ad.c 2>once.cc
check "once: the outputs compile" $? "$(head -5 once.cc)"

# A computed include whose macro a condition defines is the
# preprocessor's: the -D value holds, not the default under #ifndef.
printf 'double in_default;\n' >default.h
printf 'double in_other;\n' >other.h
printf '#ifndef HDR\n#define HDR "default.h"\n#endif\n#include HDR\ndouble g(double x) { return in_other * x; }\n' >computed.c
tavo -D 'HDR="other.h"' computed.c >computed.log 2>&1 && grep -q 'in_other;' computed.ad.c && ! grep -q in_default computed.ad.c
check "computed: the -D value names the header" $? "$(cat computed.log)"

# A computed include whose macro only -D defines is followed as the header
# itself: a #pragma once header also included plainly is read once, and a
# system header named so stays an include line.
mkdir -p dinc
printf '#pragma once\nstatic double twice(double v) { return 2.0 * v; }\n' >dinc/cfg.h
printf '#include HDR\n#include "cfg.h"\n#include MATHHDR\ndouble g(double x) { return twice(sin(x)); }\n' >donly.c
tavo -I dinc -D 'HDR="cfg.h"' -D 'MATHHDR=<math.h>' donly.c >donly.log 2>&1 && [ ! -s donly.log ] &&
    grep -q '^#include <math.h>' donly.ad.c && [ "$(grep -c 'twice(DERIV_TYPE' donly.ad.c)" -eq 1 ]
check "computed: a macro of -D alone names the header" $? "$(cat donly.log)"
$CC -Wall -Wextra -Werror -I. -Idinc -I"$TAVO/include" -c donly.ad.c -o donly.o 2>donly.cc
check "computed: the output compiles" $? "$(head -5 donly.cc)"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
