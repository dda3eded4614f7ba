# The parts of preprocess.pl that only rare texts need, loaded by it with
# require when a text needs one of them: every run would pay for compiling
# them, few use them. The strictures are those of use strict, set directly
# as in preprocess.pl: loading strict.pm would cost more than compiling
# this file.
BEGIN { $^H |= 0x6e2 }

# A path in a #line directive, with its quotes and backslashes escaped.
sub escape_path {
    my ($path) = @_;
    $path =~ s/(["\\])/\\$1/g;
    return $path;
}

# The macro that guards each copy of a header holding #pragma once ('' for
# another header), named after the file's identity.
sub once_guard {
    my ($body, $canon) = @_;
    return '' unless $body =~ /^[\t-\r ]*#[\t-\r ]*pragma[\t-\r ]+once\b/m;
    (my $guard = "g_ad_ONCE_$canon") =~ tr/A-Za-z0-9_/_/c;
    return $guard;
}

# Whether the code in $s up to $end ends, once the macros are expanded, with
# ';' or '}', where a declaration may stand: a use of a macro (STEP(1),
# or an object-like END) whose text ends so, or ends with such a use in
# turn. The macros are the user's files' as @defines holds them (the last
# entry of a name; one under a condition has no text and counts as none).
sub ends_statement {
    my ($s, $end, $defines, $depth) = @_;
    my $head = substr($s, 0, $end);
    $head =~ s/[\t-\r ]+\z//;
    return 1 if $head =~ /[;}]\z/;
    return 0 if $depth > 16;
    my $call = substr($head, -1) eq ')';
    if ($call) {
        my ($i, $d) = (length($head) - 1, 0);
        for (; $i >= 0; $i--) {
            my $c = substr($head, $i, 1);
            $d++ if $c eq ')';
            $d-- if $c eq '(';
            last if $d == 0;
        }
        return 0 if $i < 0;
        $head = substr($head, 0, $i);
        $head =~ s/[\t-\r ]+\z//;
    }
    return 0 unless $head =~ /([A-Za-z_][A-Za-z0-9_]*)\z/;
    my ($name, $body) = ($1);
    for (my $k = $#$defines - 1; $k >= 0; $k -= 2) {
        next unless $defines->[$k] eq $name;
        $body = $defines->[$k + 1];
        last;
    }
    return 0 unless defined $body;
    # A function-like macro's parameters follow its name directly.
    if ($call) {
        return 0 unless $body =~ s/^\([^()]*\)//;
    } elsif (substr($body, 0, 1) eq '(') {
        return 0;
    }
    $body =~ s{/\*.*?\*/}{ }gs;
    $body =~ s{//.*}{}s;
    return ends_statement($body, length $body, $defines, $depth + 1);
}

# The warning for a #define or #undef that is not carried into the output:
# a define holding \", or an #undef where no declaration may stand.
sub define_warning {
    my ($where, $logical) = @_;
    if (index($logical, '\\"') >= 0) {
        print STDERR "preprocess.pl: $where: warning: #define holding \\\" is not carried into the output\n";
    } else {
        print STDERR "preprocess.pl: $where: warning: #undef inside a declaration or statement is not carried into the output\n";
    }
}

# A text with a byte-order mark or a NUL byte. A UTF-8 byte-order mark
# starts no C text; the compiler skips it too.
sub rare_text {
    my ($text) = @_;
    substr($text, 0, 3) = '' if substr($text, 0, 3) eq "\xEF\xBB\xBF";
    $text = escape_nul_bytes($text) if index($text, "\0") >= 0;
    return $text;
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

# The header names that the object-like macros stand for (#define CONFIG
# "config.h"), each macro with every value it was given: an #include of
# the macro is that of the header when there is one value. A define under
# a condition (other than a header's include guard), and an #undef, count
# as another value once the macro has one: the preprocessor alone knows
# which holds. Those of the macros file (-D and DEFINES) come first; the
# user's defines are taken up to the include at hand.
my %header_macros;
my $defines_taken;

# The header that "#include NAME" names (the text after "include" and the
# word in it), as its kind of quote and name, or nothing.
sub computed_include {
    my ($rest, $macro, $macros, $defines) = @_;
    if (!defined $defines_taken) {
        while ($macros =~ /^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+("[^"\n]*"|<[^>\n]*>)[ \t]*$/mg) {
            $header_macros{$1}{$2} = 1;
        }
        $defines_taken = 0;
    }
    while ($defines_taken < @$defines) {
        my ($name, $after) = @$defines[$defines_taken, $defines_taken + 1];
        $defines_taken += 2;
        next unless $name =~ /^[A-Za-z_]/;
        # A value names a header when it is one word that starts with the
        # name in quotes or brackets.
        my $value = defined $after && $after =~ /^[\t-\r ]+("[^"]*"|<[^>]*>)[^\t-\r ]*[\t-\r ]*$/
            && $1 !~ /[\t-\r ]/ ? $1 : '?';
        $header_macros{$name}{$value} = 1 if $value ne '?' || $header_macros{$name};
    }
    return unless $rest =~ m{^[\t-\r ]+[A-Za-z_][A-Za-z0-9_]*[\t-\r ]*(?:/[/*].*)?$}
        && $header_macros{$macro} && keys %{$header_macros{$macro}} == 1;
    return (keys %{$header_macros{$macro}})[0] =~ /^(.)(.*).$/;
}

1;
