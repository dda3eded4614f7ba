#!/bin/sh
# Include handling on the road: a program with system includes, a user
# include and user defines, translated with the user include inlined
# (default) and written as a guarded include line (-u). Checks the include
# and define lines of the output, then compiles and runs it against the
# original. A second program takes _GNU_SOURCE from a user header before its
# first system include: the define must come before the output's header
# include, which reaches math.h first (as tavo's own header does), in both
# ways. One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH; CC (default cc); KEEP=1 keeps the work
# directory.

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
make_work includes

has() { grep -qxF "$2" "$1"; }

printf '#!/bin/sh\nexit 0\n' >"$work/noop"
chmod +x "$work/noop"
cp "$here/includes/main.c" "$here/includes/inc.h" "$work/"
mkdir "$work/features"
cp "$here/includes/features.c" "$here/includes/config.h" "$work/features/"
cd "$work" || exit 1
printf '[MODULES]\nnoop = deriv,%s\n' "$work/noop" >tavo.init
cp tavo.init features/
$CC -o orig main.c -lm && ./orig >orig.out 2>&1
cp "$here/ad_deriv.h" .
{ echo '#include <math.h>'; cat ad_deriv.h; } >features/ad_deriv.h
(cd features && $CC -o orig features.c -lm && ./orig >orig.out 2>&1)

for mode in inline uninline; do
    opt=
    [ $mode = uninline ] && opt=-u
    rm -f main.ad.c
    "$TAVO/bin/tavo" -s -x 2 $opt -d noop main.c >tavo.log 2>&1
    check "$mode: translates" $? "$(cat tavo.log)"
    has main.ad.c '#include <stdio.h>' && has main.ad.c '#include <math.h>' && has main.ad.c '#include "pdfunlib.h"'
    check "$mode: system include lines" $?
    has main.ad.c '#define TWICE(x) (2 * (x))' && has main.ad.c '#define GREETING "hi"'
    check "$mode: define lines" $?
    if [ $mode = inline ]; then
        ! grep -q 'inc\.' main.ad.c && has main.ad.c '#define SCALE 3' && grep -q 'range_t;' main.ad.c
        check "$mode: the user header's text is in place" $?
        rm -f inc.ad.h
    else
        expected='#if !defined(AD_INCLUDE_inc_46_h)
#define AD_INCLUDE_inc_46_h
#include "inc.ad.h"
#endif'
        grep -A3 -xF '#if !defined(AD_INCLUDE_inc_46_h)' main.ad.c >block
        [ "$(cat block)" = "$expected" ] && ! grep -q 'range_t;' main.ad.c && ! grep -q 'SCALE 3' main.ad.c
        check "$mode: a guarded include line instead of the header's text" $? "$(cat block)"
        # The user translates the header too; a copy stands in for it.
        cp inc.h inc.ad.h
    fi
    $CC -o ad -I. -I"$TAVO/include" main.ad.c -lm >cc.log 2>&1 && ./ad >ad.out 2>&1 && cmp -s orig.out ad.out
    check "$mode: compiles and prints what the original prints" $? "$(head -5 cc.log) $(cat ad.out)"

    (
        cd features || exit 1
        rm -f features.ad.c
        "$TAVO/bin/tavo" -s -x 2 $opt -d noop features.c >tavo.log 2>&1 || { cat tavo.log; exit 1; }
        # The feature macro alone ahead of the header include, and again
        # where the inlined header has it.
        n=2
        [ $mode = uninline ] && n=1 && cp config.h config.ad.h
        [ "$(grep -B1 -xF '#include "ad_deriv.h"' features.ad.c | head -1)" = '#define _GNU_SOURCE 1' ] &&
            [ "$(grep -c -xF '#define _GNU_SOURCE 1' features.ad.c)" = $n ] &&
            ! sed '/^#include "ad_deriv.h"$/q' features.ad.c | grep -q DIGITS || { head -24 features.ad.c; exit 1; }
        $CC -Werror=implicit-function-declaration -o ad -I. -I"$TAVO/include" features.ad.c -lm >cc.log 2>&1 &&
            ./ad >ad.out 2>&1 && cmp -s orig.out ad.out || { head -5 cc.log; cat ad.out; exit 1; }
    ) >features/check.log 2>&1
    check "$mode: a user header's feature macro ahead of the header include" $? "$(cat features/check.log)"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
