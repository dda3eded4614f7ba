#!/bin/sh
# Long expressions through the front end and back: programs whose one
# statement sums 256, 5,000 and 20,000 terms (numerical code, often
# generated, has such sums) go through roundtrip.sh, which compares what
# the printed program prints with what the original prints.
#
# The double sum mixes magnitudes, signs and variables, so that a term lost,
# doubled or grouped otherwise changes its last digits (%.17g); an int sum
# of a quarter as many terms comes with it. The largest program stays within
# the 65,535 expressions of a database file. A last program nests its
# expressions deeply instead.
#
# Environment: as roundtrip.sh (TAVO, TAVO_ARCH, CC); KEEP=1 keeps the
# generated programs.

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/long_expressions.XXXXXX") || exit 1
if [ "${KEEP:-0}" = 1 ]; then
    echo "programs in: $work" >&2
else
    trap 'rm -rf "$work"' EXIT
fi

# sum N: a program with a double sum of N terms and an int sum of N/4,
# eight terms to a line (the 256 terms on one line).
sum() {
    awk -v n="$1" 'BEGIN {
        per = n <= 256 ? n : 8
        printf "#include <stdio.h>\n\nint main(void)\n{\n"
        printf "    double x = 0.1, y = -3.75e-3;\n    int k = 7, m = -3;\n"
        printf "    double s = x"
        for (i = 1; i < n; i++) {
            if (i % per == 0)
                printf "\n        "
            else
                printf " "
            printf "%s ", i % 3 == 0 ? "-" : "+"
            if (i % 5 == 1)
                printf "x"
            else if (i % 5 == 3)
                printf "y"
            else
                printf "%.6g", (i * 7919 % 100003) / (i % 2 ? 7.0 : 130000.0)
        }
        printf ";\n    int t = k"
        for (i = 1; i < n / 4; i++) {
            if (i % per == 0)
                printf "\n        "
            else
                printf " "
            printf "%s %s", i % 4 == 1 ? "-" : "+", i % 3 == 0 ? "m" : i % 3 == 1 ? "k" : i % 1000 ""
        }
        printf ";\n    printf(\"%%.17g %%d\\n\", s, t);\n    return 0;\n}\n"
    }'
}

# nested: expressions nested deeply instead: 10,000 unary minus, 10,000
# casts, 3,000 conditionals in a row, more than a parse or a conversion on a
# stack of 8 MB survives.
nested() {
    awk 'BEGIN {
        printf "#include <stdio.h>\n\nint main(void)\n{\n    int c = 3, b = 0;\n    double x = 0.5, s, u;\n"
        printf "    s = "
        for (i = 0; i < 10000; i++)
            printf "-%s", i % 16 == 15 ? "\n        " : " "
        printf "x;\n    u = "
        for (i = 0; i < 10000; i++)
            printf "(%s)%s", i % 2 ? "double" : "float", i % 8 == 7 ? "\n        " : ""
        printf "x;\n    b = "
        for (i = 1; i <= 3000; i++)
            printf "c == %d ? %d :\n        ", i % 7, i
        printf "-1;\n    printf(\"%%.17g %%.17g %%d\\n\", s, u, b);\n    return 0;\n}\n"
    }'
}

files=
for n in 256 5000 20000; do
    sum "$n" >"$work/sum$n.c" || exit 1
    files="$files $work/sum$n.c"
done
nested >"$work/nested.c" || exit 1
files="$files $work/nested.c"
# shellcheck disable=SC2086
sh "$here/roundtrip.sh" $files
