#!/bin/sh
# The differential test's fixed seeds of one run mode, run by the test
# suite with every construct on:
#
#   suite.sh MODE SEED...
#
# (modes as difftest.sh -M takes them). scripts/fuzz-ad runs the same tester
# on any number of seeds spread over the modes.
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "Usage: $0 MODE SEED..." >&2; exit 1; }
mode=$1
shift
exec sh "$here/difftest.sh" -j 2 -M "$mode" "$@"
