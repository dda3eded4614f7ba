# The parts of preprocess.pl that only rare texts need, loaded by it with
# require when a text holds an attribute or a NUL byte: every run would pay
# for compiling them, few use them.
use strict;

# The macros file defines __attribute__ away for the parser, so an attribute
# of the user's own code would be dropped without a word: a packed or aligned
# one would give its struct another layout, a constructor would no longer run
# before main, and the output would draw the warnings that unused and format
# kept quiet. Each attribute (outside comments and strings) is refused, all
# of them before anything is written; fallthrough alone passes, since the
# output writes it back where a switch section falls through. Returns the
# message of each attribute of TEXT, the file PATH.
sub attribute_refusals {
    my ($path, $text) = @_;
    my @refusals;
    (my $code = $text) =~ s{(/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
        (my $m = $1) =~ s/[^\n]/ /g;
        $m
    }gse;
    while ($code =~ /\b__attribute(?:__)?\s*\(/g) {
        my $start = $-[0];
        my $end = $+[0];
        my $names = '';
        for (my $depth = 1; $depth > 0 && $end < length $code; $end++) {
            my $c = substr($code, $end, 1);
            $depth++ if $c eq '(';
            $depth-- if $c eq ')';
            # The list inside the double parentheses, without the
            # attributes' own arguments.
            $names .= $c if $depth == 2 && $c ne '(' && $c ne ')';
        }
        my $line = 1 + (substr($code, 0, $start) =~ tr/\n//);
        for my $item (split /,/, $names) {
            next unless $item =~ /^\s*(\w+)/;
            (my $name = $1) =~ s/^__(\w+)__$/$1/;
            next if $name eq 'fallthrough';
            my $why = $name =~ /^(?:packed|aligned)$/ ? 'which would change the layout'
                : 'and the translation would be compiled without it';
            push @refusals, "$path:$line: error: the attribute $name cannot be translated: attributes are "
                . "removed before parsing, $why";
        }
        pos($code) = $end;
    }
    return @refusals;
}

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
