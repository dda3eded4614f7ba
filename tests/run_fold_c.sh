#!/bin/sh
# run-fold-c as tavo runs it on each output (run-fold-c -c -LEVEL RAW >OUT):
# the text comes out byte for byte, also past its read buffer and with NUL
# bytes and no final line end; the last argument is the file even when its
# name starts with '-'; a wrong call or a file it cannot read or write ends
# with status 1.
: "${TAVO:?}"
prog=$TAVO/bin/run-fold-c
. "$(dirname "$0")/scratch.sh"
scratch run_fold_c

perl -e 'print "int x;\n" x 20000, "char c = \"\0\";"' >raw
"$prog" -c -reportonce raw >out || fail "status $? on a plain file"
cmp -s raw out || fail "the text changed"
cp raw ./-raw
"$prog" -c -reportonce -raw >out || fail "status $? on a file named -raw"
cmp -s raw out || fail "the text of -raw changed"
: >empty
if ! "$prog" -c -reportonce empty >out || [ -s out ]; then fail "an empty file"; fi

# Wrong calls: no file, two files, a missing file, a directory, a full disk.
for call in "-c" "-c -x raw raw" "-c -x missing" "-c -x ."; do
    # shellcheck disable=SC2086
    "$prog" $call >out 2>err
    [ $? -eq 1 ] || fail "run-fold-c $call: not status 1"
    [ -s err ] || fail "run-fold-c $call: no message"
done
if [ -w /dev/full ]; then
    "$prog" -c -x raw >/dev/full 2>err
    status=$?
    if [ $status -ne 1 ] || [ ! -s err ]; then fail "a failed write: status $status, no message"; fi
fi

if [ $failures -eq 0 ]; then
    echo "all run-fold-c checks passed"
    exit 0
fi
exit 1
