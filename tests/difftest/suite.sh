#!/bin/sh
# The differential test's fixed seeds, run by the test suite (programs of
# 35 to 600 lines), with every construct on. scripts/fuzz-ad runs the same
# tester on any number of seeds.
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/difftest.sh" -j 4 \
    1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
