#!/usr/bin/perl
# printd.pl FILE: writes the translated FILE to standard output with the
# printf arguments printing derivatives: an argument linear in its values
# DERIV_val(v) gets DERIV_grad(v)[0] in their place (TAVO_D); one that
# multiplies or divides two of them cannot be differentiated that way and
# prints TAVO_SKIP instead: a NaN when it is floating.
use strict;
use warnings;

while (my $line = <>) {
    if ($line =~ /^(\s*\w*printf\s*\()(.*)(\);\s*)$/) {
        my ($head, $args, $tail) = ($1, $2, $3);
        my @parts;
        my ($depth, $cur, $str) = (0, '', 0);
        for my $c (split //, $args) {
            if ($str) { $str = 0 if $c eq '"' && $cur !~ /\\$/; $cur .= $c; next; }
            if ($c eq '"') { $str = 1; }
            elsif ($c eq '(') { $depth++; }
            elsif ($c eq ')') { $depth--; }
            elsif ($c eq ',' && $depth == 0) { push @parts, $cur; $cur = ''; next; }
            $cur .= $c;
        }
        push @parts, $cur;
        for (@parts) {
            next unless /DERIV_val\(/;
            # The argument with each value as V: linear when it only adds
            # them up, or scales a single one by constants.
            (my $shape = $_) =~ s/DERIV_val\([^()]*(?:\([^()]*\)[^()]*)*\)/V/g;
            # A conversion back to the declared float or long double
            # type keeps it linear.
            $shape =~ s/\((?:float|long double)\)//g;
            my $n = () = $shape =~ /V/g;
            my $linear = $shape =~ /^[\sV()+\-\d.eE]*$/
                || ($n == 1 && $shape =~ /^[\sV()+\-*\/\d.eE]*$/ && $shape !~ /\/[\s(]*V/);
            if ($linear) { s/DERIV_val\(/TAVO_D(/g; } else { $_ = " TAVO_SKIP($_)"; }
        }
        $line = $head . join(',', @parts) . $tail;
    }
    print $line;
}
