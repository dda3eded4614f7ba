#!/bin/sh
# The differential test's fixed seeds, run by the test suite (programs of
# 35 to 600 lines). scripts/fuzz-ad runs the same tester on any number of
# seeds with every construct on.
#
# Constructs the generator leaves out here, because tavo mishandles them
# today (take a switch out of the list when its fault is mended):
#   comma     a comma expression as an intrinsic's argument, as in
#             sin((c = x[0], c * x[1])): tavo crashes
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/difftest.sh" -j 4 -g "--no comma" \
    1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
