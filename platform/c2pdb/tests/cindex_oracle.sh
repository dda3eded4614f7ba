#!/bin/sh
# c2pdb's layer of the parser's C interface against the shared library on
# the fixtures: the two cursor_dump programs must print the same cursors,
# types, extents, tokens and diagnostics.
#
#   cindex_oracle.sh SHARED-DUMP LAYER-DUMP SCRATCH-DIR FIXTURE...
set -u
shared=$1 layer=$2 scratch=$3
shift 3
mkdir -p "$scratch" || exit 1
status=0
for f in "$@"; do
    opt=
    case $f in *.cpp) opt=-C ;; esac
    base=$(basename "$f")
    cp "$f" "$scratch/$base" || exit 1
    (cd "$scratch" && "$shared" $opt "$base" >"$base.shared" 2>&1) || { echo "$shared failed on $base"; status=1; }
    (cd "$scratch" && "$layer" $opt "$base" >"$base.layer" 2>&1) || { echo "$layer failed on $base"; status=1; }
    if ! cmp -s "$scratch/$base.shared" "$scratch/$base.layer"; then
        echo "the layer differs from the shared library on $base:"
        diff "$scratch/$base.shared" "$scratch/$base.layer" | head -20
        status=1
    fi
done
exit $status
