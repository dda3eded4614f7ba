#!/bin/sh
# The README, run as a new user runs it: every output it shows comes from
# tavo, and every command block of its walk-through works as written, in a
# scratch directory. A block the test reads stands right after a line
# "<!-- checked: NAME -->" of README.md.
#
#   readme.sh README
#
# Environment: TAVO and TAVO_ARCH (the tavo home); CC, CXX.
set -u
readme=$(cd "$(dirname "$1")" && pwd)/${1##*/}
: "${TAVO:?TAVO must name the tavo home}"
: "${TAVO_ARCH:?TAVO_ARCH must name the architecture directory}"
export TAVO TAVO_ARCH
CC=${CC:-cc}
CXX=${CXX:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/readme.XXXXXX") || exit 1
if [ "${KEEP:-0}" = 1 ]; then echo "work directory: $work" >&2; else trap 'rm -rf "$work"' EXIT; fi
passed=0
failed=0
# The README's commands name cc and c++: where the test is given other
# compilers (the sanitizer build's), those names run them.
# Each runs the first word of its variable found before the names were
# put first on the path, so that it never runs itself.
if [ "$CC" != cc ] || [ "$CXX" != c++ ]; then
    mkdir -p "$work/bin"
    set -- $CC
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$(command -v "$1")" "$(shift; echo "$*")" >"$work/bin/cc"
    set -- $CXX
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$(command -v "$1")" "$(shift; echo "$*")" >"$work/bin/c++"
    set --
    chmod +x "$work/bin/cc" "$work/bin/c++"
    PATH="$work/bin:$PATH"
    export PATH
fi

check() {
    if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "PASS $1"
    else failed=$((failed + 1)); echo "FAIL $1${3:+: $3}"; fi
}

# block NAME: the indented block after the README's marker NAME, without
# its four leading blanks.
block() {
    perl -e '
        my ($name, $file) = @ARGV;
        open(my $fh, "<", $file) or die "$file: $!\n";
        my ($on, $in, $text) = (0, 0, "");
        while (<$fh>) {
            if (!$on) { $on = 1 if /^<!-- checked: \Q$name\E -->$/; next; }
            if (/^    /) { $in = 1; s/^    //; $text .= $_; next; }
            if (/^\s*$/) { $text .= "\n" if $in; next; }
            last if $in;
        }
        die "README has no block $name\n" unless $in;
        $text =~ s/\n+\z/\n/;
        print $text;
    ' "$1" "$readme"
}

# run_block NAME DIR: the commands of block NAME, run by sh in DIR; their
# output goes to DIR/NAME.log.
run_block() {
    block "$1" >"$2/$1.sh" && (cd "$2" && sh -e "./$1.sh" >"$1.log" 2>&1)
}

tavo="$TAVO/bin/tavo"

# The init file of step 2, and the one that takes in the home's.
d="$work/walk"
mkdir -p "$d"
block init-sections >"$d/tavo.init"
block before >"$d/rosenbrock.c"

# Step 3 writes the output that "Before and after" shows.
(cd "$d" && block step3 | sed 's/^\$TAVO/"$TAVO"/' | sh) >"$d/step3.log" 2>&1
check "step 3: the command line translates" $? "$(cat "$d/step3.log")"
sed '1,/^\/\*\*\*\*\*[*]*\/$/d' \
    "$d/rosenbrock.ad.c" >"$d/after.actual"
block after >"$d/after.shown"
diff -u "$d/after.shown" "$d/after.actual" >"$d/after.diff"
check "before and after: the README shows tavo's output" $? "$(cat "$d/after.diff")"

# Steps 5 and 6: the driver's lines in a main, compiled and linked as shown.
{
    echo '#include <stdio.h>'
    block driver | sed -n '1,/^DERIV_TYPE/{/^DERIV_TYPE/!p}'
    echo 'int main(void) {'
    # the gradient is printed before AD_Final() releases the derivatives
    block driver | sed -n '/^DERIV_TYPE/,$p' | awk '/^AD_Final\(\);/ {
        print "printf(\"%.12g %.12g %.12g\\n\", DERIV_val(r), DERIV_grad(r)[0], DERIV_grad(r)[1]);" } { print }'
    echo 'return 0; }'
} >"$d/driver.c"
run_block step5 "$d" && (cd "$d" && ./prog) >"$d/prog.out" 2>&1
# f(-1.2, 1) = 24.2, df/dx = -215.6, df/dy = -88
check "steps 5 and 6: the driver compiles, links and gives the gradient" $? "$(cat "$d/step5.log" "$d/prog.out" 2>/dev/null)"
[ "$(cat "$d/prog.out" 2>/dev/null)" = "24.2 -215.6 -88" ]
check "steps 5 and 6: the values are the analytic ones" $? "$(cat "$d/prog.out" 2>/dev/null)"

# The init file that includes the home's, with the home's real path.
d2="$work/include"
mkdir -p "$d2"
block init-include | sed "s|/opt/tavo|$TAVO|" >"$d2/tavo.init"
cp "$d/rosenbrock.c" "$d2/"
(cd "$d2" && "$tavo" -s -d grad rosenbrock.c) >"$d2/log" 2>&1 &&
    grep -q 'ad_GRAD_MAX 2' "$d2/ad_deriv.h"
check "step 2: an init file that includes the home's and sets grad_max" $? "$(cat "$d2/log")"

# Translating file by file: the README's makefile with three small units.
d3="$work/make"
mkdir -p "$d3"
block makefile >"$d3/Makefile"
cat >"$d3/solver.c" <<'EOS'
double residual(double x);
double solve(double x) { return 2.0 * residual(x); }
EOS
cat >"$d3/residual.c" <<'EOS'
double residual(double x) { return x * x - 2.0; }
EOS
cat >"$d3/main.c" <<'EOS'
#include <stdio.h>
#include "ad_deriv.h"
void solve(DERIV_TYPE *r, DERIV_TYPE x);
int main(void)
{
    DERIV_TYPE x, r;
    AD_Init();
    DERIV_val(x) = 3.0;
    DERIV_grad(x)[0] = 1.0;
    solve(&r, x);
    printf("%g %g\n", DERIV_val(r), DERIV_grad(r)[0]);
    AD_Final();
    return 0;
}
EOS
(cd "$d3" && make -s -j2 TAVO="$TAVO" CC="$CC" && ./prog) >"$d3/log" 2>&1 &&
    [ "$(tail -1 "$d3/log")" = "14 12" ]
check "translating file by file: the makefile builds and the program runs" $? "$(cat "$d3/log")"

# Linking the original with its translation: the prefixes of the README.
d4="$work/link"
mkdir -p "$d4"
{ block init-sections; echo; block init-prefixes; } >"$d4/tavo.init"
cp "$d/rosenbrock.c" "$d4/"
cat >"$d4/driver.c" <<'EOS'
#include <stdio.h>
#include "ad_deriv.h"
double f(double x, double y);
void ad_f(DERIV_TYPE *r, DERIV_TYPE x, DERIV_TYPE y);
int main(void)
{
    DERIV_TYPE x, y, r;
    ad_AD_Init();
    DERIV_val(x) = -1.2; DERIV_grad(x)[0] = 1; DERIV_grad(x)[1] = 0;
    DERIV_val(y) = 1.0; DERIV_grad(y)[0] = 0; DERIV_grad(y)[1] = 1;
    ad_f(&r, x, y);
    printf("%.12g %.12g %.12g\n", f(-1.2, 1.0), DERIV_val(r), DERIV_grad(r)[0]);
    ad_AD_Final();
    return 0;
}
EOS
(cd "$d4" && "$tavo" -s -d grad rosenbrock.c &&
    $CC -I. -I"$TAVO/include" -o prog rosenbrock.c rosenbrock.ad.c driver.c -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm &&
    ./prog) >"$d4/log" 2>&1 && [ "$(tail -1 "$d4/log")" = "24.2 24.2 -215.6" ]
check "linking the original with its translation" $? "$(cat "$d4/log")"

# -m assoc: the map library's link line.
d5="$work/assoc"
mkdir -p "$d5"
cp "$d/tavo.init" "$d/rosenbrock.c" "$d/driver.c" "$d5/"
(cd "$d5" && "$tavo" -s -m assoc -j -d grad rosenbrock.c &&
    sed 's/f(&r, x, y)/f(\&r, \&x, \&y)/; s/DERIV_TYPE x, DERIV_TYPE y/DERIV_TYPE *x, DERIV_TYPE *y/' driver.c >d.c && mv d.c driver.c &&
    $CC -I. -I"$TAVO/include" -c rosenbrock.ad.c driver.c) >"$d5/log" 2>&1 &&
    run_block assoc-link "$d5" && (cd "$d5" && ./prog) >"$d5/prog.out" 2>&1 &&
    [ "$(cat "$d5/prog.out")" = "24.2 -215.6 -88" ]
check "-m assoc: the map library's link line" $? "$(cat "$d5/log" "$d5/assoc-link.log" "$d5/prog.out" 2>/dev/null)"

# C++: a class, translated with -C and built by the README's commands.
d6="$work/cxx"
mkdir -p "$d6"
cp "$d/tavo.init" "$d6/"
cat >"$d6/shape.cpp" <<'EOS'
#include <cmath>
class Shape {
  public:
    Shape(double r) : r_(r) {}
    double area() const { return 3.0 * r_ * r_; }
  private:
    double r_;
};
double f(double x, double y) { Shape s(x); return s.area() + std::sin(y); }
EOS
cat >"$d6/driver.cpp" <<'EOS'
#include <cstdio>
#include "ad_deriv.h"
void f(DERIV_TYPE *r, DERIV_TYPE x, DERIV_TYPE y);
int main()
{
    DERIV_TYPE x, y, r;
    AD_Init();
    DERIV_val(x) = 2.0; DERIV_grad(x)[0] = 1; DERIV_grad(x)[1] = 0;
    DERIV_val(y) = 0.0; DERIV_grad(y)[0] = 0; DERIV_grad(y)[1] = 1;
    f(&r, x, y);
    std::printf("%g %g %g\n", DERIV_val(r), DERIV_grad(r)[0], DERIV_grad(r)[1]);
    AD_Final();
    return 0;
}
EOS
(cd "$d6" && block cxx-command | sed 's/^tavo/"$TAVO\/bin\/tavo" -s/' | sh) >"$d6/log" 2>&1 &&
    run_block cxx-build "$d6" && (cd "$d6" && ./prog) >"$d6/prog.out" 2>&1 &&
    [ "$(cat "$d6/prog.out")" = "12 12 1" ]
check "C++: -C and the README's build commands" $? "$(cat "$d6/log" "$d6/cxx-build.log" "$d6/prog.out" 2>/dev/null)"

# The options: the usage text and the README list the same ones, in order.
"$tavo" >"$work/usage" 2>&1
sed -n 's/^	\(-[A-Za-z]\).*/\1/p' "$work/usage" >"$work/usage.options"
block options | sed 's/^\(-[A-Za-z]\).*/\1/' >"$work/readme.options"
diff "$work/readme.options" "$work/usage.options" >"$work/options.diff" && [ -s "$work/usage.options" ]
check "the README's options are the usage text's" $? "$(cat "$work/options.diff")"

# -u: the header translated on its own, found through the user's -I.
d7="$work/uheader"
mkdir -p "$d7/inc"
echo 'double sq(double x);' >"$d7/inc/mylib.h"
printf '%s\n' '#include "mylib.h"' 'double sq(double x) { return x * x; }' >"$d7/a.c"
cp "$d/tavo.init" "$d7/"
run_block uheader "$d7" && grep -q '#include "mylib.ad.h"' "$d7/a.ad.c" && [ -f "$d7/inc/mylib.ad.h" ]
check "-u: the user's header translated with -t and found by the compile" $? "$(cat "$d7/uheader.log" 2>/dev/null)"

# A driver of one's own beside the program's main, renamed at compile time.
d8="$work/own-main"
mkdir -p "$d8"
cp "$d/tavo.init" "$d8/"
cat >"$d8/m.c" <<'EOS'
#include <stdio.h>
double f(double x) { return x * x; }
int main(void) { printf("%g\n", f(3.0)); return 0; }
EOS
cat >"$d8/driver.c" <<'EOS'
#include <stdio.h>
#include "ad_deriv.h"
void f(DERIV_TYPE *r, DERIV_TYPE x);
int main(void)
{
    DERIV_TYPE x, r;
    AD_Init();
    DERIV_val(x) = 3.0; DERIV_grad(x)[0] = 1.0; DERIV_grad(x)[1] = 0.0;
    f(&r, x);
    printf("%g %g\n", DERIV_val(r), DERIV_grad(r)[0]);
    AD_Final();
    return 0;
}
EOS
(cd "$d8" && "$tavo" -s -d grad m.c) >"$d8/log" 2>&1 && run_block own-main "$d8" &&
    [ "$(cd "$d8" && ./prog)" = "9 6" ]
check "the program's own main renamed beside a driver" $? "$(cat "$d8/log" "$d8/own-main.log" 2>/dev/null)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
