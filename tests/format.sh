#!/bin/sh
# The C and C++ sources of the libraries, the translator, the run-time and
# the platform programs follow .clang-format: prints the files that do not.
#   format.sh SOURCE_DIR CLANG_FORMAT
set -eu
cd "$1"
bad=$(git ls-files -z lib oxr pdb translator runtime platform | grep -z -E '\.(c|cpp|h)$' |
    xargs -0 -n 50 -P 4 "$2" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
[ -z "$bad" ] && exit 0
echo "not formatted (clang-format -i FILE):"
echo "$bad"
exit 1
