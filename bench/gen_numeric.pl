#!/usr/bin/perl
# Writes a C file of about N lines of numerical code for the translation
# benchmark: many small active functions with loops, conditionals, array
# accesses, intrinsic calls and calls between them.
#
#   gen_numeric.pl N [PART]
#
# A bigger program is several files, one PART each (0, 1, ...): part k
# defines double topk(double* x, int m), and its first function calls the
# previous part's, so the parts form one program with calls between files.
use strict;
use warnings;

my $lines = shift // 5000;
my $part = shift // 0;
print "#include <math.h>\n\n";
print "double top" . ($part - 1) . "(double* x, int m);\n\n" if $part > 0;
my $n = 0;
my $count = 0;
while ($count < $lines) {
    my $name = "g${part}_$n";
    my $prev = $n > 0 ? "g${part}_" . ($n - 1) : $part > 0 ? "top" . ($part - 1) : "";
    my $args = $n > 0 ? "x, m > 1 ? m - 1 : 1, acc * 0.001" : "x, m";
    my @body = (
        "double $name(double* x, int m, double s)",
        "{",
        "    double acc = 0.0;",
        "    double t = s * 0.5;",
        "    int i;",
        "    for (i = 0; i < m; i++) {",
        "        double u = x[i] * t + 1.0;",
        "        if (u > 2.0)",
        "            acc = acc + sin(u) * x[i];",
        "        else",
        "            acc = acc - u * u / (1.0 + x[i] * x[i]);",
        "        t = t * 0.99 + exp(-u * u) * 0.01;",
        "    }",
        "    acc += sqrt(t * t + 1.0);",
        $prev ? "    acc = acc + 0.5 * $prev($args);" : "    acc = acc * 1.0;",
        "    return acc * s;",
        "}",
        "",
    );
    print map { "$_\n" } @body;
    $count += scalar @body;
    $n++;
}
print "double top$part(double* x, int m)\n{\n    return g${part}_" . ($n - 1) . "(x, m, 1.0);\n}\n";
