#!/usr/bin/perl
# probe.pl FILE: writes FILE to standard output with every floating constant
# L outside comments, strings and preprocessor lines turned into
# (L*TAVO_S), and every floating conversion of a string constant turned into
# D%.17g (D%.17Lg for a long double one), so that a program's printed
# floating values can be found (the marker D) and differentiated with
# respect to the scale TAVO_S of all its constants.
use strict;
use warnings;

local $/;
my $src = <>;
my $out = '';
pos($src) = 0;
my $bol = 1;    # at the start of a line (only blanks since)
while (pos($src) < length $src) {
    if ($bol && $src =~ /\G([ \t]*#(?:[^\n\\]|\\.)*)/gcs) {
        $out .= $1;                                   # preprocessor line
    } elsif ($src =~ /\G(\/\*.*?\*\/|\/\/[^\n]*)/gcs) {
        $out .= $1;
    } elsif ($src =~ /\G("(?:[^"\\\n]|\\.)*")/gcs) {
        my $s = $1;
        # A long double conversion keeps its L.
        $s =~ s/(%%|%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*)?)?([lL]?)[fFeEgG])/$1 eq '%%' ? '%%' : $2 eq 'L' ? 'D%.17Lg' : 'D%.17g'/ge;
        $out .= $s;
    } elsif ($src =~ /\G('(?:[^'\\\n]|\\.)*')/gcs) {
        $out .= $1;
    } elsif ($src =~ /\G([A-Za-z_]\w*)/gc) {
        $out .= $1;
    } elsif ($src =~ /\G((?:\d+\.\d*|\.\d+)(?:[eE][-+]?\d+)?[fFlL]?|\d+[eE][-+]?\d+[fFlL]?)(?![\w.])/gc) {
        $out .= "($1*TAVO_S)";
    } elsif ($src =~ /\G(0[xX][0-9a-fA-F.]+(?:[pP][-+]?\d+)?\w*|\d+\w*)/gc) {
        $out .= $1;                                   # integers (and hex floats, left alone)
    } elsif ($src =~ /\G(\n)/gc) {
        $out .= $1;
        $bol = 1;
        next;
    } elsif ($src =~ /\G([ \t]+)/gc) {
        $out .= $1;
        next;
    } else {
        $src =~ /\G(.)/gcs;
        $out .= $1;
    }
    $bol = 0;
}
print $out;
