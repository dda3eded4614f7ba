#!/usr/bin/perl
# gen_units.pl N DIR: writes N small units u0.c .. u<N-1>.c into DIR, each
# including the usual system headers and holding one small function that
# calls the one of the unit before, as a library's units do.
use strict;
use warnings;

my ($n, $dir) = @ARGV;
die "usage: $0 N DIR\n" unless defined $dir && $n =~ /^\d+$/ && $n > 0;
for my $k (0 .. $n - 1) {
    open my $f, '>', "$dir/u$k.c" or die "$dir/u$k.c: $!\n";
    print $f "#include <stdio.h>\n#include <stdlib.h>\n#include <math.h>\n\n";
    print $f "double u", $k - 1, "(double x, double y);\n\n" if $k > 0;
    print $f "double u$k(double x, double y)\n{\n";
    print $f "    double s = x * y + sin(x);\n";
    print $f "    if (s > 1.0)\n        s = sqrt(s);\n";
    print $f $k > 0 ? "    return s + u" . ($k - 1) . "(y, s);\n" : "    return s * exp(-y);\n";
    print $f "}\n";
    close $f or die "$dir/u$k.c: $!\n";
}
