#!/bin/sh
# The layering check of the build (cmake/CheckLayers.cmake) on small trees:
# every allowed edge passes; an include across a forbidden edge (a library
# below the translator including one above it, a folder including code that
# no program links, a translator folder including one above it), or of the
# driver's program object from the tree or the module pass, fails naming
# the file and the header. The translator reaches the database's records
# only through pdb/classes: a record header included or a wrapper asked for
# its record fails, outside its tests. The source tree itself passes.
#
#   layers.sh CMAKE SOURCE_DIR

cmake=$1
check="$2/cmake/CheckLayers.cmake"
work=$(mktemp -d "${TMPDIR:-/tmp}/layers.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

# libtree NAME FILE INCLUDE...: a tree holding FILE (from the root) with the
# includes.
libtree() {
    d="$work/$1"
    mkdir -p "$(dirname "$d/$2")"
    f="$d/$2"
    shift 2
    for i in "$@"; do echo "#include \"$i\"" >>"$f"; done
    echo "$d"
}

# tree NAME FILE INCLUDE...: as libtree, FILE and the includes under
# translator/.
tree() {
    name=$1 file=$2
    shift 2
    n=$#
    for i in "$@"; do set -- "$@" "translator/$i"; done
    shift "$n"
    libtree "$name" "translator/$file" "$@"
}

# code NAME FILE LINE: a tree holding FILE (from the root) with the line.
code() {
    d="$work/$1"
    mkdir -p "$(dirname "$d/$2")"
    echo "$3" >>"$d/$2"
    echo "$d"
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
expect pass "$(tree ok ast/symbols/a.cpp ast/symbols/b.h ast/Node.h driver/StateManager.h)"
expect pass "$(tree ok frontend/tests/a.cpp frontend/b.h ast/c.h driver/Driver.h)"
expect pass "$(tree ok main.cpp frontend/b.h ast/c.h augment/d.h driver/Driver.h)"
expect fail "$(tree up driver/a.cpp ast/Program.h)" "translator/driver/a.cpp: translator/driver/ may not include translator/ast/Program.h"
expect fail "$(tree up2 augment/a.cpp ast/augment/AugmentState.h)" "augment/ may not include translator/ast/augment/AugmentState.h"
expect fail "$(tree back ast/augment/a.cpp frontend/PdbAdaptor.h)" "ast/augment/ may not include translator/frontend/PdbAdaptor.h"
expect fail "$(tree side ast/symbols/a.cpp ast/unparse/Unparser.h)" "ast/symbols/ may not include translator/ast/unparse/Unparser.h"
expect fail "$(tree prog ast/tests/a_test.cpp driver/Driver.h)" "ast/tests/ may not include translator/driver/Driver.h"
expect fail "$(tree prog2 augment/a.cpp driver/Driver.h)" "augment/ may not include translator/driver/Driver.h"
expect fail "$(tree fe frontend/a.cpp augment/ModulePass.h)" "frontend/ may not include translator/augment/ModulePass.h"
# Inside the tree: the core and symbols/ below the phase folders, each phase
# on the tree alone (augmentation also on export/); the tests take in all.
# The core includes no phase folder, the writer's included: the run's tree
# state names the writer only, the type texts are the symbols' and the
# feature macros the core's.
expect pass "$(tree ok ast/augment/a.cpp ast/export/HandleTable.h ast/expr/CallExpression.h ast/symbols/Type.h)"
expect pass "$(tree ok ast/unparse/a.cpp ast/Program.h ast/expr/ListExpression.h)"
expect pass "$(tree ok ast/tests/a_test.cpp ast/canonicalize/CanonicalState.h ast/unparse/Unparser.h)"
expect fail "$(tree ph1 ast/canonicalize/a.cpp ast/unparse/Unparser.h)" "ast/canonicalize/ may not include translator/ast/unparse/Unparser.h"
expect fail "$(tree ph2 ast/unparse/a.cpp ast/augment/AugmentState.h)" "ast/unparse/ may not include translator/ast/augment/AugmentState.h"
expect fail "$(tree ph3 ast/export/a.cpp ast/canonicalize/CanonicalState.h)" "ast/export/ may not include translator/ast/canonicalize/CanonicalState.h"
expect fail "$(tree ph4 ast/Declaration.cpp ast/canonicalize/CanonicalState.h)" "translator/ast/ may not include translator/ast/canonicalize/CanonicalState.h"
expect fail "$(tree ph5 ast/expr/a.h ast/unparse/TypeText.h)" "ast/expr/ may not include translator/ast/unparse/TypeText.h"
expect pass "$(tree ok ast/TranslationUnit.h ast/FeatureMacros.h ast/TreeState.h ast/symbols/TypeText.h)"
expect fail "$(tree ph6 ast/TreeState.h ast/unparse/Unparser.h)" "translator/ast/TreeState.h: translator/ast/ may not include translator/ast/unparse/Unparser.h"
expect fail "$(tree ph7 ast/Declarator.cpp ast/symbols/TypeText.h ast/unparse/Unparser.h)" "translator/ast/Declarator.cpp: translator/ast/ may not include translator/ast/unparse/Unparser.h"
# The libraries below the translator: lib, oxr, pdb/db, pdb/lowlevel,
# pdb/unparse, pdb/classes, each above the ones before it.
expect pass "$(libtree libok lib/A.h lib/B.h)"
expect pass "$(libtree libok oxr/tests/a_test.cpp oxr/OXR.h lib/Object.h)"
expect pass "$(libtree libok pdb/lowlevel/a.cpp pdb/db/db.h lib/RunFailure.h)"
expect pass "$(libtree libok pdb/classes/a.cpp pdb/unparse/unparse.h pdb/lowlevel/query.h pdb/db/db.h)"
expect pass "$(libtree libok pdb/lowlevel/unlinked/a.cpp pdb/lowlevel/cwriter.h pdb/db/reflist.h)"
expect pass "$(libtree libok translator/driver/a.cpp pdb/classes/dbclasses.h oxr/OXR.h)"
expect fail "$(libtree libup lib/Container.h oxr/Object.h)" "lib/Container.h: lib/ may not include oxr/Object.h"
expect fail "$(libtree dbup pdb/db/project.h pdb/lowlevel/reflist.h)" "pdb/db/ may not include pdb/lowlevel/reflist.h"
expect fail "$(libtree llup pdb/lowlevel/tests/a_test.cpp pdb/unparse/unparse.h)" "pdb/lowlevel/ may not include pdb/unparse/unparse.h"
expect fail "$(libtree unpup pdb/unparse/a.cpp pdb/classes/dbclasses.h)" "pdb/unparse/ may not include pdb/classes/dbclasses.h"
expect fail "$(libtree unl lib/A.cpp lib/unlinked/Values.h)" "lib/ may not include lib/unlinked/Values.h"
expect fail "$(libtree unl2 translator/ast/a.cpp oxr/unlinked/TreeParser.h)" "translator/ast/ may not include oxr/unlinked/TreeParser.h"
expect fail "$(libtree unl3 pdb/db/unlinked/a.cpp pdb/lowlevel/query.h)" "pdb/db/ may not include pdb/lowlevel/query.h"
# The road's programs under platform/: beside the translator, each on the
# libraries it needs and no other program's folder.
expect pass "$(libtree platok platform/c2pdb/a.cpp pdb/lowlevel/cwriter.h pdb/db/db.h platform/c2pdb/Parser.h)"
expect pass "$(libtree platok platform/fwdgrad/tests/a_test.cpp oxr/OXR.h platform/fwdgrad/FwdGrad.h)"
expect pass "$(libtree platok platform/pdb2c/a.cpp pdb/classes/dbclasses.h pdb/unparse/unparse.h)"
expect fail "$(libtree plat1 platform/c2pdb/a.cpp pdb/classes/dbclasses.h)" "platform/c2pdb/ may not include pdb/classes/dbclasses.h"
expect fail "$(libtree plat2 platform/c2pdb/cindex/a.cpp lib/RunFailure.h)" "platform/c2pdb/cindex/ may not include lib/RunFailure.h"
expect fail "$(libtree plat3 platform/fwdgrad/a.cpp pdb/db/db.h)" "platform/fwdgrad/ may not include pdb/db/db.h"
expect fail "$(libtree plat4 platform/fwdgrad/a.cpp platform/c2pdb/Parser.h)" "platform/fwdgrad/ may not include platform/c2pdb/Parser.h"
expect fail "$(libtree plat5 platform/pdfun/a.c lib/Object.h)" "platform/ may not include lib/Object.h"
expect fail "$(libtree plat6 platform/pdb2c/a.cpp translator/driver/Driver.h)" "platform/pdb2c/ may not include translator/driver/Driver.h"
expect fail "$(libtree plat7 translator/frontend/a.cpp platform/c2pdb/Parser.h)" "translator/frontend/ may not include platform/c2pdb/Parser.h"
expect fail "$(libtree plat8 pdb/db/a.cpp platform/fwdgrad/FwdGrad.h)" "pdb/db/ may not include platform/fwdgrad/FwdGrad.h"
# The translator and the database's records.
expect pass "$(libtree recok translator/ast/a.cpp pdb/classes/dbclasses.h pdb/db/variants.h pdb/unparse/unparse.h)"
expect pass "$(libtree recok translator/ast/tests/a_test.cpp pdb/db/db.h pdb/db/tests/pdb_test_file.h)"
expect pass "$(libtree recok translator/frontend/tests/b_test.cpp pdb/lowlevel/tests/tree_builder.h)"
expect pass "$(code recok translator/ast/augment/fuzz/f.cpp 'int v = t->record()->variant;')"
expect pass "$(code recok translator/ast/b.cpp 'int line = s->lineNumber(); // not s->record')"
expect fail "$(libtree rec1 translator/ast/a.cpp pdb/db/db.h)" "translator/ast/a.cpp: translator/ast/ may not include pdb/db/db.h"
expect fail "$(libtree rec2 translator/frontend/a.cpp pdb/lowlevel/query.h)" "translator/frontend/ may not include pdb/lowlevel/query.h"
expect fail "$(libtree rec3 translator/driver/a.cpp pdb/db/project.h)" "translator/driver/ may not include pdb/db/project.h"
expect fail "$(code rec4 translator/ast/symbols/a.cpp '    int bits = TYPE_DECL_BITS(t->record());')" \
    "translator/ast/symbols/a.cpp: the translator may not ask a wrapper for its record"
expect fail "$(code rec5 translator/frontend/a.h 'return s.record ()->line;')" "translator/frontend/a.h: the translator may not ask"
expect pass "$2"
[ $failed = 0 ] && echo "layering check: all cases as expected"
exit $failed
