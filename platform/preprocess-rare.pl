# The parts of preprocess.pl that only rare texts need, loaded by it with
# require when a text holds a NUL byte: every run would pay for compiling
# them, few use them.
use strict;

# A raw NUL byte inside a string or character literal would end the
# literal's text in the parser (strlen of "a<NUL>b" would become 1): it is
# written as the escape \000, three digits so that a digit after it stays a
# character of its own.
sub escape_nul_bytes {
    my ($text) = @_;
    $text =~ s{(/\*.*?\*/|//[^\n]*)|("(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
        defined $1 ? $1 : do { (my $m = $2) =~ s/\0/\\000/g; $m }
    }gse;
    return $text;
}

1;
