#!/bin/sh
# Every C program, differentiated: translated at the full run level with the
# fwdgrad module, compiled and run, it must print exactly what the original
# prints; and the derivatives of its printed floating values must agree
# with central differences of the original.
#
#   property.sh PROGRAM...
#
# A PROGRAM is a .c file with a main that prints, or a directory whose *.c
# files form one program. The derivatives are taken with respect to one
# scale s of all the program's floating constants: probe.pl turns every
# constant L into (L*TAVO_S) and every floating conversion of a format into
# D%.17g. The original is run with TAVO_S = 1 +- h; the translated program
# with TAVO_S an active global tavo_s = 1 seeded with derivative 1, and
# printd.pl makes its printf arguments print DERIV_grad(v)[0] in place of
# DERIV_val(v) (arguments not linear in those values print a NaN and are
# skipped). Each printed value D must agree with (D(1+h) - D(1-h)) / 2h
# (h = 1e-6, relative 1e-5 of the larger of the value, the difference and 1;
# when both D(1+h) and D(1-h) are floats, give or take what two float steps
# of D change the difference by, since their rounding alone does that).
#
# Programs named in values_only beside this script (a line "NAME: why")
# are not differentiable in s by this probe: only their values are checked.
# Programs named in known_faults beside this script (a line "NAME: why")
# fail because of faults of the translator: they are run, reported as KNOWN
# and kept out of the count of failures. One line per program, then
# "N passed, M failed, K known faults"; exit status 0 when none failed.
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); CC (default cc); KEEP=1 keeps the work directory.

CFLAGS="-std=gnu11 -O1 -ffp-contract=off"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/../common.sh"
[ $# -gt 0 ] || usage "PROGRAM..."
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work property

intrinsics="sin cos tan asin acos atan sinh cosh tanh exp log log10 sqrt pow fabs atan2 fmod floor ceil"

# translate DIR OPTS: tavo at the full run level in DIR over its sources.
translate() {
    (
        cd "$1" || exit 1
        {
            printf '[MODULES]\nfwdgrad = deriv,1,fwdgrad\n[fwdgrad]\ngrad_max = 1\n'
            printf '[SYSTEM]\ncpp = "cc -E"\n[INTRINSIC_FUNCTIONS]\n'
            for f in $intrinsics; do echo "$f"; done
        } >tavo.init
        [ -n "$isdir" ] && [ -f "$srcdir/tavo.init.extra" ] && cat "$srcdir/tavo.init.extra" >>tavo.init
        # shellcheck disable=SC2086
        run_tavo tavo.log -x 3 $2 -d fwdgrad -I "$srcdir"
        [ -f ad_deriv.h ] || { echo "tavo wrote no ad_deriv.h"; exit 1; }
    )
}

one() {
    start_program "$1" probe adprobe
    last=$(echo $sources | tr ' ' '\n' | tail -1)
    valuesonly=$(listed "$here/values_only" "$name")
    (
        cd "$dir" || exit 1
        for s in $sources; do
            cp "$srcdir/$s" orig/
            cp "$srcdir/$s" ad/
            perl "$here/probe.pl" "$srcdir/$s" >"probe/$s" || exit 1
            { echo 'extern double tavo_s;'; cat "probe/$s"; } >"adprobe/$s"
        done
        echo 'double tavo_s = 1.0;' >>"adprobe/$last"

        # The original, and its output at s = 1 - h and s = 1 + h.
        (cd orig && $CC $CFLAGS -I"$srcdir" -o prog $sources -lm) >cc-orig.log 2>&1 ||
            { echo "the original does not compile: $(first_errors cc-orig.log)"; exit 1; }
        run_recorded orig orig.out
        for side in minus plus; do
            sign=-; [ $side = plus ] && sign=+
            (cd probe && $CC $CFLAGS -I"$srcdir" "-DTAVO_S=(1.0${sign}1e-6)" -o $side $sources -lm) >cc-probe.log 2>&1 ||
                { echo "the probed original does not compile: $(first_errors cc-probe.log)"; exit 1; }
            (cd probe && ./$side) >$side.out 2>&1
        done

        # Values: the translated program prints what the original prints.
        translate ad "" || exit 1
        outs=$(for s in $sources; do printf '%s ' "${s%.c}.ad.c"; done)
        (cd ad && $CC $CFLAGS -I. -I"$srcdir" -I"$TAVO/include" -o prog $outs \
                -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm) >cc-ad.log 2>&1 ||
            { echo "the output does not compile: $(first_errors cc-ad.log)"; exit 1; }
        run_recorded ad ad.out
        cmp -s orig.out ad.out ||
            { echo "the values differ: $(diff orig.out ad.out | head -6 | tr '\n' ' ')"; exit 1; }

        # Derivatives: the probed program, translated, prints d/ds.
        grep -q 'D%\.17g' probe/*.c || { echo "values; no floating output"; exit 0; }
        [ -n "$valuesonly" ] && { echo "values; no derivatives: $valuesonly"; exit 0; }
        translate adprobe "-DTAVO_S=tavo_s" || exit 1
        cd adprobe || exit 1
        for s in $sources; do
            perl "$here/printd.pl" "${s%.c}.ad.c" >"${s%.c}.d.c" || exit 1
        done
        # The probe's name in the output (a var_prefix may precede it).
        probe=$(sed -n 's/^DERIV_TYPE  *\([A-Za-z_0-9]*tavo_s\) *=.*/\1/p' "${last%.c}.ad.c" | head -1)
        [ -n "$probe" ] || { echo "no definition of tavo_s in ${last%.c}.ad.c"; exit 1; }
        printf '#include "ad_deriv.h"\nextern DERIV_TYPE %s;\n__attribute__((constructor)) static void tavo_seed(void) { DERIV_grad(%s)[0] = 1.0; }\n' "$probe" "$probe" >seed.c
        skip='TAVO_SKIP(e)=_Generic((e), double: (double) NAN, float: (double) NAN, default: (e))'
        douts=$(for s in $sources; do printf '%s ' "${s%.c}.d.c"; done)
        $CC $CFLAGS -I. -I"$srcdir" -I"$TAVO/include" "-DTAVO_D(a)=(DERIV_grad(a)[0])" "-D$skip" \
                -include math.h -o prog $douts seed.c \
                -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm >../cc-adprobe.log 2>&1 ||
            { echo "the probed output does not compile: $(first_errors ../cc-adprobe.log)"; exit 1; }
        ./prog >../deriv.out 2>&1
        cd ..
        # Line by line, the k-th D value of deriv.out against the k-th of
        # plus.out and minus.out.
        awk '
            function abs(a) { return a < 0 ? -a : a }
            # The spacing of floats at v when v is a float (24 bits of
            # mantissa), else 0.
            function floatulp(v,   m, u) {
                m = abs(v); u = 1
                if (m == 0) return 0
                while (m >= 2) { m /= 2; u *= 2 }
                while (m < 1) { m *= 2; u /= 2 }
                m *= 8388608
                return m == int(m) ? u / 8388608 : 0
            }
            function marks(line, out,   k) {
                k = 0
                while (match(line, /D[-+]?([0-9.]+([eE][-+]?[0-9]+)?|inf|nan)/)) {
                    out[++k] = substr(line, RSTART + 1, RLENGTH - 1)
                    line = substr(line, RSTART + RLENGTH)
                }
                return k
            }
            FILENAME == ARGV[1] { m[FNR] = $0; next }
            FILENAME == ARGV[2] { p[FNR] = $0; next }
            {
                nd = marks($0, d); nm = marks(m[FNR], a); np = marks(p[FNR], b)
                if (nd != nm || nd != np) { printf "line %d: %d derivatives, %d values\n", FNR, nd, np; bad = 1; next }
                for (k = 1; k <= nd; k++) {
                    # A constant argument stays a plain value in the translated
                    # printf: it prints itself, and its difference is 0.
                    if (a[k] == b[k] && d[k] == a[k]) continue
                    if (d[k] ~ /nan/) continue      # TAVO_SKIP: not linear
                    cd = (b[k] - a[k]) / 2e-6
                    scale = abs(b[k]); if (abs(cd) > scale) scale = abs(cd); if (scale < 1) scale = 1
                    # A float printed on both sides: its rounding moves the
                    # difference by up to two of its steps.
                    ua = floatulp(a[k]); ub = floatulp(b[k])
                    slack = ua && ub ? 2 * (ua > ub ? ua : ub) / 2e-6 : 0
                    if (abs(d[k] - cd) > 1e-5 * scale + slack) { printf "line %d value %d: derivative %s, central difference %.10g\n", FNR, k, d[k], cd; bad = 1 }
                    checked++
                }
                lines = FNR
            }
            END {
                if (lines != length(m)) { printf "%d lines of derivatives, %d of values\n", lines, length(m); bad = 1 }
                print checked >"checked"
                exit bad
            }' minus.out plus.out deriv.out >compare.log ||
            { head -3 compare.log | tr '\n' ' '; exit 1; }
        echo "values, $(cat checked) derivatives"
        exit 0
    ) >"$work/result" 2>&1
    status=$?
    report $status "$prog" "$(listed "$here/known_faults" "$name")" " ($(tail -1 "$work/result"))" " ($(head -c 300 "$work/result"))"
}

run_each one "$@"
