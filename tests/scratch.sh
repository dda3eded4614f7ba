# shellcheck shell=sh disable=SC2034  # failures is for the sourcing script
# Sourced by the shell tests beside it: scratch NAME makes a fresh work
# directory, removed at exit, and goes into it; fail MESSAGE prints one
# failure and counts it in $failures.
scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || exit 1
    trap 'rm -rf "$work"' EXIT
    cd "$work" || exit 1
    failures=0
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
