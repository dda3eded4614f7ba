#!/bin/sh
# A program translated with its own main, in every run mode: main starts the
# run-time (AD_Init, with &argc and &argv under -M) before anything else and
# closes it where it returns, so the translated program prints what the
# original prints and ends with its status, and a derivative seeded in main
# reaches what main computes. The program: main in the first of two units
# (the other holds AD_Init), a file-level active variable with an
# initializer in each unit and a static local, storage from calloc, a
# return inside a block whose value calls a function. Two functions left
# out of the translation, seed and report, do nothing in the original; the
# translated program links versions that seed x and print dy/dx, which must
# equal the analytic value. Under -p the hooks of e2e_hooks.h check every
# creation and release, and fill new objects with NaN. Then a C++ main whose
# first declaration constructs an object with an active member.
# One line per mode, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); CC; KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work own_main
CFLAGS="-std=gnu11 -O1 -ffp-contract=off -Wall -Wextra -Werror"

src="$work/src"
mkdir -p "$src"
cat >"$src/a_main.c" <<'EOS'
#include <stdio.h>
#include <stdlib.h>
double total(const double *v, int n);
void seed(double *x);
void report(const double *y);
static double offset = 0.25;
static int finish(int big) { return big ? 3 : 0; }
int main(int argc, char **argv)
{
    double x = 0.75, y;
    double *w = calloc(3, sizeof *w);
    int i;
    seed(&x);
    for (i = 0; i < 3; i++) w[i] = x * (i + 1) + offset;
    y = total(w, 3);
    report(&y);
    free(w);
    if (argc > 1) {
        printf("%s %.17g\n", argv[1], y * 2.0);
        return finish(y * 2.0 > 4.0);
    }
    printf("%.17g\n", y);
    return finish(y > 4.0);
}
EOS
cat >"$src/b_solver.c" <<'EOS'
#include <math.h>
double scale = 1.5;
double total(const double *v, int n)
{
    static double bias = 0.5;
    double s = bias;
    int i;
    for (i = 0; i < n; i++) s += scale * sin(v[i]) * v[i];
    return s;
}
EOS
cat >"$src/orig_hooks.c" <<'EOS'
void seed(double *x) { (void)x; }
void report(const double *y) { (void)y; }
EOS
cat >"$src/ad_hooks.c" <<'EOS'
#include <stdio.h>
#include "ad_deriv.h"
void seed(DERIV_TYPE *x) { DERIV_grad(*x)[0] = 1.0; }
void report(const DERIV_TYPE *y) { fprintf(stderr, "%.17g\n", DERIV_grad(*y)[0]); }
EOS
# dy/dx: y = bias + scale * sum sin(w_i) w_i, w_i = (i+1) x + offset.
expected=$(awk 'BEGIN { for (i = 1; i <= 3; i++) { w = i * 0.75 + 0.25; d += 1.5 * (cos(w) * w + sin(w)) * i }; printf "%.17g\n", d }')

(cd "$src" && $CC $CFLAGS -o orig a_main.c b_solver.c orig_hooks.c -lm) >"$work/cc-orig.log" 2>&1 ||
    { echo "the original does not compile"; cat "$work/cc-orig.log"; exit 1; }
(cd "$src" && ./orig >orig.out; echo "status $?" >>orig.out; ./orig more >>orig.out; echo "status $?" >>orig.out)

for opts in "" "-b 1" "-j" "-p" "-j -p" "-b 1 -j -p" "-m assoc" "-m assoc -j" "-M -m assoc -j"; do
    d="$work/run$n"
    n=$((n + 1))
    mkdir -p "$d"
    cp "$src/a_main.c" "$src/b_solver.c" "$src/ad_hooks.c" "$d/"
    printf '[MODULES]\nfwdgrad = deriv,1,fwdgrad\n[fwdgrad]\ngrad_max = 1\n[SYSTEM]\ncpp = "cc -E"\n[INTRINSIC_FUNCTIONS]\nsin\n' >"$d/tavo.init"
    hooks=
    case " $opts " in *" -p "*)
        cp "$here/e2e/e2e_hooks.h" "$here/e2e/e2e_hooks.c" "$d/"
        # At exit, after main's AD_Final: no object may still be live.
        printf '%s\n' '#include <stdlib.h>' '#include "ad_deriv.h"' '#include "e2e_hooks.c"' \
            '__attribute__((constructor)) static void e2e_at_exit(void) { atexit(e2e_hooks_done); }' >"$d/hooks.c"
        hooks="-DE2E_HOOKS_FRESH -include e2e_hooks.h" ;;
    esac
    (
        cd "$d" || exit 1
        # shellcheck disable=SC2086
        "$TAVO_BIN" -s $opts -d fwdgrad a_main.c b_solver.c >tavo.log 2>&1 || { cat tavo.log; exit 1; }
        # shellcheck disable=SC2086
        $CC $CFLAGS $hooks -I. -I"$TAVO/include" -o prog a_main.ad.c b_solver.ad.c ad_hooks.c \
            ${hooks:+hooks.c} -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -ltavo_runmap -lm >cc.log 2>&1 ||
            { head -5 cc.log; exit 1; }
        { ./prog 2>deriv.out; echo "status $?"; ./prog more 2>>deriv.out; echo "status $?"; } >ad.out
        cmp -s "$src/orig.out" ad.out || { echo "values: $(diff "$src/orig.out" ad.out | tr '\n' ' ')"; exit 1; }
        awk -v e="$expected" 'function abs(a) { return a < 0 ? -a : a }
            { n++; if (abs($1 - e) > 1e-12 * abs(e)) { print "derivative " $1 ", analytic " e; bad = 1 } }
            END { if (n != 2) { print n " derivatives printed"; bad = 1 }; exit bad }' deriv.out
    ) >"$d.result" 2>&1
    check "own main, tavo ${opts:-(default)}" $? "$(head -c 400 "$d.result")"
done

# C++ constructs the objects of main's declarations where they stand: the
# run-time must start ahead of them (a constructor that assigns an active
# member reads the map under -m assoc).
cat >"$src/objects.cpp" <<'EOS'
#include <cmath>
#include <cstdio>
struct Q {
    double v;
    Q() : v(1.5) {}
};
int main()
{
    Q q;
    double n = std::sqrt(q.v) * 2.0;
    std::printf("%.17g\n", n);
    return n > 2.0 ? 4 : 0;
}
EOS
(cd "$src" && ${CXX:-c++} -std=c++17 -o cxx objects.cpp -lm && { ./cxx; echo "status $?"; } >cxx.out) >"$work/cxx-orig.log" 2>&1 ||
    { echo "the C++ original does not compile"; cat "$work/cxx-orig.log"; exit 1; }
for opts in "" "-p" "-m assoc -j"; do
    d="$work/run$n"
    n=$((n + 1))
    mkdir -p "$d"
    cp "$src/objects.cpp" "$d/"
    printf '[MODULES]\nfwdgrad = deriv,1,fwdgrad\n[SYSTEM]\nCPP = "c++ -E"\n[INTRINSIC_FUNCTIONS]\nsqrt\n' >"$d/tavo.init"
    (
        cd "$d" || exit 1
        # shellcheck disable=SC2086
        "$TAVO_BIN" -s -C $opts -d fwdgrad objects.cpp >tavo.log 2>&1 || { cat tavo.log; exit 1; }
        ${CXX:-c++} -std=c++17 -Wall -Wextra -Werror -I. -I"$TAVO/include" -o prog objects.ad.cpp -L"$TAVO/lib" \
            -ltavo_runtime -ltavo_pdfun -ltavo_runmap -lm >cc.log 2>&1 || { head -5 cc.log; exit 1; }
        { ./prog; echo "status $?"; } >ad.out 2>&1
        cmp -s "$src/cxx.out" ad.out || { echo "values: $(diff "$src/cxx.out" ad.out | tr '\n' ' ')"; exit 1; }
    ) >"$d.result" 2>&1
    check "own C++ main, tavo -C ${opts:-(default)}" $? "$(head -c 400 "$d.result")"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
