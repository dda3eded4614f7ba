#!/usr/bin/perl
# Writes a C file whose one function returns a sum of N terms, for the front
# end's benchmark: generated numerical code has such long expressions. The
# terms are variables, constants and products, eight to a line, about 2.5
# database expressions a term, so that 20,000 terms fit in one file.
#
#   gen_sum.pl N
use strict;
use warnings;

my $n = shift // 1000;
print "double sum(double x, double y, double z)\n{\n    return x";
for my $i (1 .. $n - 1) {
    print $i % 8 == 0 ? "\n        " : " ";
    print $i % 3 == 0 ? "- " : "+ ";
    my $k = $i % 4;
    print $k == 0 ? "x" : $k == 1 ? "y * " . ($i % 97) . ".5" : $k == 2 ? "z" : sprintf("%.6g", $i / 7.0);
}
print ";\n}\n";
