#!/bin/sh
# Round trip of C and C++ programs through the front end and back:
#
#   roundtrip.sh FILE.c|FILE.cpp...
#
# For each file, twice: once straight from the C preprocessor, once with
# preprocess.pl in front as tavo runs it (its include and define markers
# then go through the database too):
#   [preprocess.pl FILE.c FILE.c_1.c ...]  cc -E  c2pdb  pdb2c  cc  run
# and the printed program's output and exit status are compared with the
# original program's. One line per file and way, then "N passed, M failed".
# Exit status 0 when every round trip passed.
#
# A .cpp file goes the same ways with c++ -E, cxx2pdb and c++ -std=c++17
# -Wall -Wextra. The database keeps the C library's declarations as C keeps
# them, outside their extern "C" blocks, and pdb2c prints every declaration
# of the file: the printed text is compiled inside one such block, which
# gives the C library its linkage and changes nothing else of the subset
# cxx2pdb takes (member functions keep theirs, overloads are refused).
#
# Environment: TAVO and TAVO_ARCH name the tavo home (c2pdb in
# $TAVO/bin/$TAVO_ARCH, pdb2c and preprocess.pl in $TAVO/bin); CC the C
# compiler (default cc), CXX the C++ one (default c++); KEEP=1 keeps the
# work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=translator/common.sh
. "$here/translator/common.sh"
CXX=${CXX:-c++}
PERL=${PERL:-perl}
C2PDB="$TAVO/bin/$TAVO_ARCH/c2pdb"
CXX2PDB="$TAVO/bin/$TAVO_ARCH/cxx2pdb"
PDB2C="$TAVO/bin/pdb2c"
PREPROCESS="$TAVO/bin/preprocess.pl"

[ $# -eq 0 ] && usage "FILE.c|FILE.cpp..."
need_programs "$C2PDB" "$CXX2PDB" "$PDB2C"
make_work roundtrip

# report PASS|FAIL LABEL [WHY]: the round trip's line, counted.
report() {
    if [ "$1" = PASS ]; then
        passed=$((passed + 1))
        echo "PASS $2"
    else
        failed=$((failed + 1))
        echo "FAIL $2: $3"
    fi
}

# One way through the front end for one file. $1 the source, $2 the label,
# $3 "pp" to run preprocess.pl first.
roundtrip() {
    src=$1 label=$2 mode=$3
    base=$(basename "$src")
    dir="$work/$base.$mode"
    mkdir -p "$dir"
    cp "$src" "$dir/$base"
    srcdir=$(cd "$(dirname "$src")" && pwd)
    case $base in
        *.cpp) compile="$CXX -std=c++17" parser=$CXX2PDB name=cxx2pdb printed=printed.cpp ;;
        *) compile=$CC parser=$C2PDB name=c2pdb printed=printed.c ;;
    esac
    (
        cd "$dir" || exit 1
        # Both programs run under the same name, which messages may show.
        mkdir orig rt
        if ! $compile -o orig/prog -I"$srcdir" "$base" -lm >cc-orig.log 2>&1; then
            echo "the original does not compile"; exit 1
        fi
        (cd orig && ./prog) >orig.out 2>&1
        echo "status $?" >>orig.out
        if [ "$mode" = pp ]; then
            # The macros file as tavo writes it, and the script's command
            # line with an empty macro-name list (which the shell drops).
            printf 'typedef double InactiveDouble;\ntypedef float InactiveFloat;\n#define TAVO_ARCH "LINUX"\n#define __NO_MATH_INLINES\n' >.tavo.tmp.0
            if ! $PERL "$PREPROCESS" "$base" "${base}_1.c" 0 1 ., ".,$srcdir," .tavo.tmp.0 >pp.log 2>&1; then
                echo "preprocess.pl failed: $(head -1 pp.log)"; exit 1
            fi
            cppin="${base}_1.c"
        else
            cppin="$base"
        fi
        if ! $compile -E -I"$srcdir" "$cppin" >"${base}_2.c" 2>cpp.log; then
            echo "$compile -E failed"; exit 1
        fi
        if ! "$parser" "${base}_2.c" >c2pdb.log 2>&1; then
            echo "$name failed: $(head -1 c2pdb.log)"; exit 1
        fi
        if [ ! -f "${base}_2.dep" ]; then
            echo "$name wrote no ${base}_2.dep"; exit 1
        fi
        if ! "$PDB2C" "${base}_2.dep" >printed.txt 2>pdb2c.log; then
            echo "pdb2c failed: $(head -1 pdb2c.log)"; exit 1
        fi
        if [ "$printed" = printed.cpp ]; then
            { echo 'extern "C" {'; cat printed.txt; echo '}'; } >printed.cpp
            flags="-Wall -Wextra"
        else
            mv printed.txt printed.c
            flags=-w
        fi
        if ! $compile $flags -o rt/prog "$printed" -lm >cc-rt.log 2>&1; then
            echo "the printed text does not compile: $(grep -m1 error cc-rt.log)"; exit 1
        fi
        (cd rt && ./prog) >rt.out 2>&1
        echo "status $?" >>rt.out
        if ! cmp -s orig.out rt.out; then
            echo "the outputs differ: $(diff orig.out rt.out | sed -n 2p)"; exit 1
        fi
        exit 0
    ) >"$work/result" 2>&1
    if [ $? -eq 0 ]; then
        report PASS "$label"
    else
        report FAIL "$label" "$(head -1 "$work/result")"
    fi
}

for f in "$@"; do
    if [ ! -f "$f" ]; then
        report FAIL "$f" "no such file"
        continue
    fi
    roundtrip "$f" "$f" direct
    roundtrip "$f" "$f (preprocess.pl)" pp
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
