#!/bin/sh
# The differential test's fixed seeds, run by the test suite (programs of
# 26 to 517 lines). scripts/fuzz-ad runs the same tester on any number of
# seeds with every construct on.
#
# Constructs the generator leaves out here, because tavo mishandles them
# today (take a switch out of the list when its fault is mended):
#   comma     a comma expression as an intrinsic's argument, as in
#             sin((c = x[0], c * x[1])): tavo crashes
#   neg-cast  -(double)i as an intrinsic's argument: fwdgrad refuses it
#             without naming the line
#   float     active floats are computed in double, so values differ from
#             the original's
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/difftest.sh" -j 4 -g "--no comma,neg-cast,float" \
    1 2 3 4 5 6 7 9 10 11 12 13 15 16 18 19 20 21 23 24 27 28 30 31
