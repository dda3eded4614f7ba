#!/usr/bin/perl
# Writes a C file of one function of N statements for the translation
# benchmark, as a long generated kernel has them: assignments of sums,
# products, quotients and intrinsic calls over a few active locals, every
# tenth one a conditional. Each statement stays small (the front end's
# database file holds at most 65,535 expressions) and keeps the locals
# bounded, every fifth one reading an input again. The function is double top0(double* x, int m), as gen_numeric.pl's
# first part, so that the same check runs on both.
#
#   gen_long.pl N
use strict;
use warnings;

my $n = shift // 1000;
my @v = map { "a$_" } 0 .. 7;
print "#include <math.h>\n\n";
print "double top0(double* x, int m)\n{\n";
print "    double $v[$_] = x[" . ($_ % 3) . "] * " . (0.1 * ($_ + 1)) . ";\n" for 0 .. $#v;
print "    (void)m;\n";
for my $k (0 .. $n - 1) {
    my ($a, $b, $c) = map { $v[($k * 3 + $_) % @v] } 0, 1, 5;
    my @forms = (
        "$a = sin($b) * $c;",
        "$a = 0.5 * $b + 0.4 * $c;",
        "$a = $b * exp($c) * 0.1;",
        "$a = $b / (1.0 + $c * $c);",
        "$a = ($b - $c) * 0.5 + x[" . ($k % 3) . "];",
    );
    my $s = $k % 10 == 9 ? "if ($b > $c) $a = $b; else $a = $c;" : $forms[$k % 5];
    print "    $s\n";
}
print "    return " . join(" + ", @v) . ";\n}\n";
