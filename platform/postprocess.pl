#!/usr/bin/perl -w
# Post-processing of one translated C file: postprocess.pl -array OUT RAW
# reads the translator's output OUT and writes the text to RAW, from which
# run-fold-c makes the final file. The text is passed on unchanged.
#
# Warnings are on through -w in the first line, and the strictures of use
# strict (refs, subs and vars) are set directly: loading either module would
# cost more than the script's own work on a unit. The test perl_scripts
# checks that the bits are still those of use strict.
BEGIN { $^H |= 0x6e2 }

# The options come first; the last two arguments are always the files, so a
# file name starting with '-' is never taken for an option.
if (@ARGV < 2) {
    print STDERR "usage: postprocess.pl -array OUTPUT RAW\n";
    exit 1;
}
my ($in, $out) = @ARGV[-2, -1];
open(my $ih, '<', $in) or do { print STDERR "postprocess.pl: cannot read $in: $!\n"; exit 1; };
binmode $ih;
my $text = do { local $/; <$ih> };
close($ih);
$text = '' unless defined $text;
# Write beside the target and rename, so RAW is either whole or absent:
# also when a signal ends the script while it writes.
my $tmp = "$out.tmp$$";
for my $sig (qw(INT TERM HUP QUIT PIPE)) {
    $SIG{$sig} = sub { unlink $tmp; exit 1 };
}
# A file size limit makes the write fail, handled below, not end the script.
$SIG{XFSZ} = 'IGNORE';
open(my $oh, '>', $tmp) or do { print STDERR "postprocess.pl: cannot write $out: $!\n"; exit 1; };
binmode $oh;
my $ok = print $oh $text;
$ok = close($oh) && $ok;
if (!$ok || !rename($tmp, $out)) {
    unlink $tmp;
    print STDERR "postprocess.pl: cannot write $out: $!\n";
    exit 1;
}
exit 0;
