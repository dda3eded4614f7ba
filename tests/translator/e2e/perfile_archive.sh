#!/bin/sh
# The per-file road with a prefix, the units' outputs linked from static
# archives as a library's build does: the program's own j0 (a C library
# name that use.c only declares, through math.h and in its own words) is
# pulled from the archive and called through its body, and sqrt, which no
# unit defines, is the library's with its derivative. The linker pulls no
# member of an archive for a symbol already defined, weakly too, so a
# fallback definition of ad_j0 in use.c would have kept bessel's out.
#
# Environment: TAVO and TAVO_ARCH (the tavo home); CC; KEEP=1 keeps the
# work directory.

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work perfile_archive
CC=${CC:-cc}
CFLAGS="-std=gnu11 -O1 -ffp-contract=off -Wall -Wextra -Werror"

cd "$work" || exit 1
printf '[GENERAL]\nINCLUDE = %s/tavo.init\nprefix = ad_\n' "$TAVO" >tavo.init
cat >bessel.c <<'EOS'
/* the program's own j0 */
double j0(double x) { return x * x; }
EOS
cat >use.c <<'EOS'
#include <math.h>
extern double j0(double x);
double sqrt(double);
double f(double x) { return 3.0 * j0(x) + sqrt(x); }
EOS
cat >main.c <<'EOS'
#include <stdio.h>
#include "ad_deriv.h"
void ad_f(DERIV_TYPE *ret, DERIV_TYPE x);
int main(void)
{
    DERIV_TYPE x, y;
    ad_AD_Init();
    DERIV_val(x) = 4.0;
    DERIV_grad(x)[0] = 1.0;
    ad_f(&y, x);
    printf("%.17g %.17g\n", DERIV_val(y), DERIV_grad(y)[0]);
    ad_AD_Final();
    return 0;
}
EOS
: >ad_init.c
fail=0
for u in bessel.c use.c; do
    "$TAVO_BIN" -s -t -d grad "$u" >>tavo.log 2>&1 || { echo "FAIL tavo -t $u: $(cat tavo.log)"; exit 1; }
done
"$TAVO_BIN" -s -d grad ad_init.c >>tavo.log 2>&1 || { echo "FAIL tavo ad_init.c: $(cat tavo.log)"; exit 1; }
# shellcheck disable=SC2086
$CC $CFLAGS -Dad_GRAD_MAX=1 -I. -I"$TAVO/include" -c bessel.ad.c use.ad.c ad_init.ad.c main.c ||
    { echo "FAIL: the outputs do not compile"; exit 1; }
ar rcs libbessel.a bessel.ad.o
ar rcs liball.a use.ad.o bessel.ad.o
libs="-L$TAVO/lib -ltavo_runtime -ltavo_pdfun -lm"
# f(4) = 3 * 16 + 2, f'(4) = 6 * 4 + 1 / (2 * 2)
want="50 24.25"
for layout in "objects:use.ad.o bessel.ad.o" "archive:use.ad.o libbessel.a" "one archive:liball.a"; do
    name=${layout%%:*}
    # shellcheck disable=SC2086
    $CC -o prog main.o ad_init.ad.o ${layout#*:} $libs || { echo "FAIL $name: does not link"; fail=1; continue; }
    got=$(./prog)
    if [ "$got" = "$want" ]; then
        echo "PASS $name"
    else
        echo "FAIL $name: $got, want $want"
        fail=1
    fi
done
exit $fail
