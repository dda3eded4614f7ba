#!/bin/sh
# The layering check of the build (cmake/CheckLayers.cmake) on small trees:
# every allowed edge passes; an include across a forbidden edge, or of the
# driver's program object from the tree or the module pass, fails naming
# the file and the header.
#
#   layers.sh CMAKE SOURCE_DIR

cmake=$1
check="$2/cmake/CheckLayers.cmake"
work=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME FILE INCLUDE...: a tree holding FILE (under translator/) with
# the includes.
tree() {
    d="$work/$1/translator"
    mkdir -p "$(dirname "$d/$2")"
    f="$d/$2"
    shift 2
    for i in "$@"; do echo "#include \"translator/$i\"" >>"$f"; done
    echo "$work/$(basename "$(dirname "$d")")"
}

expect() { # expect pass|fail TREE [MESSAGE]
    out=$("$cmake" -DSOURCE_DIR="$2" -P "$check" 2>&1)
    st=$?
    if [ "$1" = pass ] && [ $st -ne 0 ]; then
        echo "FAIL: $2 refused: $out"; failed=1
    elif [ "$1" = fail ] && { [ $st -eq 0 ] || ! printf '%s' "$out" | tr -s ' \n' ' ' | grep -qF "$3"; }; then
        echo "FAIL: $2 not refused with \"$3\": $out"; failed=1
    fi
}

expect pass "$(tree ok driver/a.cpp driver/b.h)"
expect pass "$(tree ok augment/a.cpp augment/b.h driver/ModuleManager.h driver/RunView.h)"
expect pass "$(tree ok ast/canonicalize/a.cpp ast/b.h augment/ModulePass.h driver/RunView.h)"
expect pass "$(tree ok ast/symbols/a.cpp ast/symbols/b.h ast/Node.h driver/RunOptions.h)"
expect pass "$(tree ok frontend/tests/a.cpp frontend/b.h ast/c.h driver/Driver.h)"
expect pass "$(tree ok main.cpp frontend/b.h ast/c.h augment/d.h driver/Driver.h)"
expect fail "$(tree up driver/a.cpp ast/Program.h)" "translator/driver/a.cpp: driver/ may not include translator/ast/Program.h"
expect fail "$(tree up2 augment/a.cpp ast/augment/AugmentState.h)" "augment/ may not include translator/ast/augment/AugmentState.h"
expect fail "$(tree back ast/augment/a.cpp frontend/Pipeline.h)" "ast/ may not include translator/frontend/Pipeline.h"
expect fail "$(tree side ast/symbols/a.cpp ast/unparse/Unparser.h)" "ast/symbols/ may not include translator/ast/unparse/Unparser.h"
expect fail "$(tree prog ast/tests/a_test.cpp driver/Driver.h)" "ast/ may not include translator/driver/Driver.h"
expect fail "$(tree prog2 augment/a.cpp driver/Driver.h)" "augment/ may not include translator/driver/Driver.h"
expect fail "$(tree fe frontend/a.cpp augment/ModulePass.h)" "frontend/ may not include translator/augment/ModulePass.h"
[ $failed = 0 ] && echo "layering check: all cases as expected"
exit $failed
