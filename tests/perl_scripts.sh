#!/bin/sh
# The perl scripts of the road as installed in the home: they set the
# strictures of use strict by hand (loading strict.pm costs every run), so
# the bits they set (preprocess-rare.pl's too) must still be the ones use
# strict sets; and preprocess.pl finds the code it loads only for rare
# texts beside itself, also when it is run by a relative path.
: "${TAVO:?}"
here=$PWD
. "$(dirname "$0")/scratch.sh"
scratch perl_scripts
cd "$here" || exit 1

strict=$(perl -Mstrict -e 'printf "%#x\n", strict::all_bits() | strict::all_explicit_bits()') ||
    fail "cannot ask strict.pm for its bits"
for script in preprocess.pl preprocess-rare.pl postprocess.pl; do
    path="$TAVO/bin/$script"
    set -- $(sed -n 's/^BEGIN { \$^H |= \(0x[0-9a-f]*\) }$/\1/p' "$path")
    [ $# -eq 1 ] || { fail "$script: not one line setting the strictures"; continue; }
    [ "$1" = "$strict" ] || fail "$script sets the strictures $1, use strict sets $strict"
    # The line must come before any code: an undeclared variable at the end
    # of the script is refused when it is compiled.
    { cat "$path"; echo '$undeclared = 1;'; } >"$work/$script"
    perl -c "$work/$script" >"$work/out" 2>&1 && fail "$script: an undeclared variable passed"
    grep -q 'Global symbol "$undeclared"' "$work/out" || fail "$script: $(cat "$work/out")"
done

# Run from another directory by a relative path, on a text that needs the
# rare code: a NUL byte in a literal is escaped.
mkdir "$work/bin" "$work/run"
cp "$TAVO/bin/preprocess.pl" "$TAVO/bin/preprocess-rare.pl" "$work/bin/"
cd "$work/run" || exit 1
: >macros
printf 'const char *s = "a\0b";\n' >nul.c
perl ../bin/preprocess.pl nul.c nul.c_1.c 0 1 ., ., macros || fail "preprocess.pl by a relative path failed on a NUL byte"
grep -q 'a\\000b' nul.c_1.c || fail "preprocess.pl by a relative path left the NUL byte unescaped"

if [ $failures -eq 0 ]; then
    echo "all perl script checks passed"
    exit 0
fi
exit 1
