#!/usr/bin/perl -w
# Preprocessing script of tavo: writes a copy of one C source in which every
# #include is bracketed by marker declarations and every #define and #undef of the
# user's own files is followed by a marker that carries its text. The C
# preprocessor and the front-end parser then deliver the markers as ordinary
# declarations, from which tavo rebuilds the include lines and defines of
# its output.
#
#   preprocess.pl SOURCE OUTPUT GCC-FLAG MODE UNINLINED INCLUDE-DIRS
#                 [MACRO-NAMES] MACROS-FILE
#
# UNINLINED, INCLUDE-DIRS and MACRO-NAMES are comma-separated lists that
# begin with "."; MACRO-NAMES may be missing altogether when the caller
# passes it empty without quotes. The content of MACROS-FILE comes first in
# OUTPUT, inside a system-include marker pair with an empty name, so that it
# reaches the preprocessor and the parser but never tavo's output.
#
# User headers are copied in place (recursively) so that the includes inside
# them get markers too: those of "name" found in the including file's
# directory or in INCLUDE-DIRS, and those of <name> found in INCLUDE-DIRS
# (the user's directories, whatever the brackets). Headers that cannot be
# found there are left to the preprocessor. Markers are
# only placed where a declaration may stand (at the start of the file or
# after ';', '{' or '}'); an #include elsewhere, as inside an initializer,
# is passed on unmarked. Attributes are left in the text: the front end
# judges those of the code the compiler sees.
#
# Every line of the output stands at the line of the file it came from, for
# the preprocessor: a #line follows each line this script adds, and each
# #else, #elif and #endif of a group that holds one, since the #line after
# an addition in a branch not taken is skipped with it.
#
# Perl compiles the whole script at each run, which costs more than running
# it on a typical unit: the code that only rare texts need (a NUL byte) is
# in preprocess-rare.pl beside this script, compiled only by a run that
# needs it, and no module is loaded. The classes of the patterns are
# spelled out, [\t\n\x0B\f\r ] for \s and [A-Za-z0-9_] for \w, which is
# what those match in a text of bytes: perl builds each named class at
# compile time at several times the cost. Warnings are on through -w in
# the first line; the strictures are those of use strict (refs, subs and
# vars), set directly: the test perl_scripts checks they are still its bits.
BEGIN { $^H |= 0x6e2 }

my $prog = 'preprocess.pl';

sub fail {
    print STDERR "$prog: $_[0]\n";
    exit 1;
}

if (@ARGV != 7 && @ARGV != 8) {
    fail("usage: $prog source output gcc-flag mode uninlined include-dirs [macro-names] macros-file");
}
my ($source, $output, $gcc_flag, $mode, $uninlined, $incdirs) = @ARGV[0 .. 5];
my $macros_file = $ARGV[-1];
# The macro names (seventh argument) name macros whose uses stay unexpanded
# in the output; with a C preprocessor in the pipeline every use is
# expanded, so they only need to be accepted here.

my @include_dirs = grep { $_ ne '' } split /,/, $incdirs;

my $counter = 0;  # number of the last marker pair
my @stack;        # headers being copied, to stop recursion
# The header names that the user's object-like macros stand for
# (#define CONFIG "config.h"), each macro with every value it was given:
# an #include of the macro is that of the header when there is one value.
# A define under a condition (other than a header's include guard), and an
# #undef, count as another value: the preprocessor alone knows which holds.
my %header_macros;

sub c_string {
    my ($s) = @_;
    $s =~ s/"/\\"/g;
    return $s;
}

sub line_directive {
    my ($line, $file) = @_;
    my $f = $file;
    $f =~ s/\\/\\\\/g;
    $f =~ s/"/\\"/g;
    return "#line $line \"$f\"\n";
}

sub read_file {
    my ($path) = @_;
    open(my $fh, '<', $path) or return undef;
    local $/;
    my $text = <$fh>;
    close $fh;
    return $text;
}

# The header an include names, looked up like the preprocessor does among
# the user's files: for "name" the including file's directory first, then
# the include directories; for <name> the include directories only. Not
# found there, it is left to the preprocessor's own directories.
sub find_user_header {
    my ($name, $from, $kind) = @_;
    return $name if $name =~ m{^/} && -f $name;
    my @dirs = $kind eq '"' ? (directory_of($from), @include_dirs) : @include_dirs;
    for my $d (@dirs) {
        my $p = ($d eq '.' || $d eq '') ? $name : $d =~ m{/$} ? "$d$name" : "$d/$name";
        return $p if -f $p;
    }
    return undef;
}

# The directory part of a file's path ("." for a bare name). Written here:
# the modules that do it cost each run more than the rest of the script.
sub directory_of {
    my ($path) = @_;
    return '.' unless $path =~ m{/};
    (my $d = $path) =~ s{/+[^/]*$}{};
    return $d eq '' ? '/' : $d;
}

# What names a file however its path is spelled ("../inc/a.h" from inc/b.h
# is inc/a.h, and so is a link to it): its device and inode.
sub file_identity {
    my ($path) = @_;
    my @st = stat($path);
    return @st ? "$st[0]:$st[1]" : $path;
}

# The last word or character of a piece of code, if it has one, becomes the
# scan's state (below). Read from the end of the reversed text: a pattern
# that ends at the end of the text is tried at every position of it.
sub last_of {
    my ($state, $text) = @_;
    my $r = reverse $text;
    return unless $r =~ /^[\t\n\x0B\f\r ]*(?:([A-Za-z0-9_]+)|([^\t\n\x0B\f\r ]))/;
    if (defined $1) {
        $state->{last} = 'w';
        $state->{word} = reverse $1;
    } else {
        $state->{last} = $2;
    }
}

# State of the scan for "may a declaration stand here": the last significant
# character of C text outside comments, strings and directives.
sub update_last_char {
    my ($state, $line) = @_;
    # The line is taken from one brace, quote or slash to the next by one
    # pattern, not a character at a time: perl's own loop costs far more per
    # character than a pattern does. (Lines of plain code are taken a run
    # at a time by the caller.)
    pos($line) = 0;
    for (;;) {
        if ($state->{comment}) {
            last unless $line =~ m{\*/}gc;
            $state->{comment} = 0;
        }
        last if pos($line) == length $line;
        $line =~ m{\G([^"'{}/]*)(.?)}gcs;
        my ($run, $c) = ($1, $2);
        last_of($state, $run) if $run ne '';
        last if $c eq '';
        if ($c eq '/') {
            my $next = substr($line, pos($line), 1);
            if ($next eq '*') {
                $state->{comment} = 1;
                pos($line)++;
                next;
            }
            last if $next eq '/';
            $state->{last} = '/';
        } elsif ($c eq '{') {
            # A block or function body may hold declarations; a brace of an
            # initializer, a struct or an enum may not.
            my $prev = $state->{last};
            my $code = $prev eq '' || $prev eq ';' || $prev eq ')' || $prev eq '}'
                || ($prev eq '{' && (!@{$state->{braces}} || $state->{braces}[-1]))
                || ($prev eq 'w' && ($state->{word} eq 'else' || $state->{word} eq 'do'))
                || ($prev eq '"' && $state->{linkage});
            push @{$state->{braces}}, $code ? 1 : 0;
            $state->{last} = '{';
        } elsif ($c eq '}') {
            pop @{$state->{braces}};
            $state->{last} = '}';
        } else {
            # A literal runs to its closing quote, one that no backslash
            # escapes, or to the end of the line.
            my $start = pos($line);
            my $i = $start;
            my $close = index($line, $c, $i);
            while ($close >= 0) {
                my $escape = index($line, '\\', $i);
                last if $escape < 0 || $escape > $close;
                $i = $escape + 2;
                $close = index($line, $c, $i) if $close < $i;
            }
            my $text = substr($line, $start, ($close >= 0 ? $close : length $line) - $start);
            pos($line) = $close >= 0 ? $close + 1 : length $line;
            # extern "C" (or "C++"): the brace after it opens a linkage
            # block, which holds declarations as the file level does.
            $state->{linkage} = $c eq '"' && $state->{last} eq 'w' && $state->{word} eq 'extern'
                && ($text eq 'C' || $text eq 'C++');
            $state->{last} = $c;
        }
    }
}

sub at_declaration_boundary {
    my ($state) = @_;
    return 0 if $state->{comment};
    return 0 if @{$state->{braces}} && !$state->{braces}[-1];
    my $last = $state->{last};
    return $last eq '' || $last eq ';' || $last eq '{' || $last eq '}';
}

# Loads the code that only rare texts need (require loads a file once).
sub load_rare {
    my $dir = directory_of($0);
    # A relative path not starting with "./" would be looked for in perl's
    # library directories instead.
    $dir = "./$dir" unless $dir =~ m{^/};
    require "$dir/preprocess-rare.pl";
}

# Processes one file's text and returns the text to write.
sub process {
    my ($path, $text) = @_;
    # A UTF-8 byte-order mark starts no C text; the compiler skips it too.
    $text =~ s/^\xEF\xBB\xBF//;
    if (index($text, "\0") >= 0) {
        load_rare();
        $text = escape_nul_bytes($text);
    }
    my @lines = split /\n/, $text, -1;
    pop @lines if @lines && $lines[-1] eq '';
    my $out = line_directive(1, $path);
    my %state = (comment => 0, last => '', word => '', braces => []);
    # One entry per open #if group: whether this script added a line in it;
    # and the name of the file's include guard for the group of its first
    # directive, an #ifndef ('' for any other group).
    my (@groups, @guards);
    my $added = sub { $_ = 1 for @groups };
    my $first_directive = 1;
    my $i = 0;
    while ($i < @lines) {
        # Outside a comment, a run of lines without a directive, and without
        # a comment, quote or brace, leaves the state to its last significant
        # character (or word): the run is looked at once, not line by line,
        # since perl's work for each line costs far more than a pattern.
        if (!$state{comment}) {
            my $first = $i;
            $i++ while $i < @lines && $lines[$i] !~ m{[/"'{}]} && $lines[$i] !~ /^[\t\n\x0B\f\r ]*#/;
            if ($i > $first) {
                my $run = join("\n", @lines[$first .. $i - 1]);
                last_of(\%state, $run);
                $out .= "$run\n";
                next;
            }
        }
        my $lineno = $i + 1;
        my $line = $lines[$i];
        # A directive with its continuation lines.
        if (!$state{comment} && $line =~ /^[\t\n\x0B\f\r ]*#/) {
            my @parts = ($line);
            while ($parts[-1] =~ /\\[\t\n\x0B\f\r ]*$/ && $i + 1 < @lines) {
                $i++;
                push @parts, $lines[$i];
            }
            my $next = $i + 2;  # line number after the directive
            my $joined = join("\n", @parts);
            my $logical = join('', map { my $p = $_; $p =~ s/\\[\t\n\x0B\f\r ]*$//; $p } @parts);
            my ($kind, $name);
            if ($logical =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*include[\t\n\x0B\f\r ]*([<"])([^>"]*)[>"]/) {
                ($kind, $name) = ($1, $2);
            } elsif ($logical =~ m{^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*include[\t\n\x0B\f\r ]+([A-Za-z_][A-Za-z0-9_]*)[\t\n\x0B\f\r ]*(?:/[/*].*)?$}
                && $header_macros{$1} && keys %{$header_macros{$1}} == 1) {
                # A computed include of a header the macro names in the
                # user's files: the header is copied as for its plain
                # include, so that one #pragma once covers both.
                ($kind, $name) = (keys %{$header_macros{$1}})[0] =~ /^(.)(.*).$/;
            }
            my $first = $first_directive;
            $first_directive = 0;
            if ($logical =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*(if|ifdef|ifndef)\b[\t\n\x0B\f\r ]*([A-Za-z0-9_]*)/) {
                push @groups, 0;
                push @guards, $first && $1 eq 'ifndef' ? $2 : '';
                $out .= "$joined\n";
            } elsif ($logical =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*(else|elif|endif)\b/) {
                my $which = $1;
                my $resync = @groups && $groups[-1];
                $guards[-1] = '' if @guards;
                if ($which eq 'endif') {
                    pop @groups;
                    pop @guards;
                }
                $out .= "$joined\n";
                $out .= line_directive($next, $path) if $resync;
            } elsif ($logical =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*pragma[\t\n\x0B\f\r ]+once\b/ && @stack > 1) {
                # A copied header's #pragma once would be the main file's:
                # the guard around its copy (below) stands for it.
                $out .= "\n" x @parts;
            } elsif (defined $kind) {
                if (!at_declaration_boundary(\%state)) {
                    $out .= "$joined\n";
                } else {
                    my $n = ++$counter;
                    $added->();
                    # A header of a directory the user gave (-I, include_dirs)
                    # is the user's, whatever its brackets.
                    my $header = find_user_header($name, $path, $kind);
                    my $which = $kind eq '<' && !defined $header ? 'SYSTEM' : 'USER';
                    my $str = c_string($name);
                    $out .= "char *g_ad_${which}_INCLUDE_BEGIN$n = \"$str\";\n";
                    # The file itself, so that a cycle is seen however its
                    # path is spelled.
                    my $canon = defined $header ? file_identity($header) : undef;
                    if (defined $header && !grep { $_ eq $canon } @stack) {
                        my $body = read_file($header);
                        fail("$path:$lineno: cannot read $header: $!") unless defined $body;
                        # Each copy of a #pragma once header is guarded by a
                        # macro of the file: the first copy the preprocessor
                        # takes is the one it keeps, as for the header itself.
                        my $once = $body =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*pragma[\t\n\x0B\f\r ]+once\b/m;
                        (my $guard = "g_ad_ONCE_$canon") =~ s/[^A-Za-z0-9_]/_/g;
                        $out .= "#ifndef $guard\n#define $guard\n" if $once;
                        push @stack, $canon;
                        $out .= process($header, $body);
                        pop @stack;
                        $out .= "#endif\n" if $once;
                    } else {
                        # The preprocessor's messages about the include name
                        # its line.
                        $out .= line_directive($lineno, $path) . "$joined\n";
                    }
                    $out .= "char *g_ad_${which}_INCLUDE_END$n = \"$str\";\n";
                    $out .= line_directive($next, $path);
                }
            } elsif ($logical =~ /^[\t\n\x0B\f\r ]*#[\t\n\x0B\f\r ]*(define|undef)\b/) {
                # An #undef travels too: without it the define, written
                # back into tavo's output, would also replace the name in
                # the code that follows the #undef.
                my $directive = $1;
                $out .= "$joined\n";
                (my $def = $logical) =~ s/^[\t\n\x0B\f\r ]+//;
                $def =~ s/[\t\n\x0B\f\r ]+$//;
                if ($def =~ /^#[\t\n\x0B\f\r ]*(?:define|undef)[\t\n\x0B\f\r ]+([A-Za-z_][A-Za-z0-9_]*)(?:[\t\n\x0B\f\r ]+("[^"]*"|<[^>]*>))?/) {
                    my ($macro, $value) = ($1, $2);
                    $value = '?' if !defined $value || $def !~ /^#[\t\n\x0B\f\r ]*define[\t\n\x0B\f\r ]+[A-Za-z0-9_]+[\t\n\x0B\f\r ]+[^\t\n\x0B\f\r ]+$/
                        || grep { $_ eq '' || $_ eq $macro } @guards;
                    $header_macros{$macro}{$value} = 1 if $value ne '?' || $header_macros{$macro};
                }
                if ($def =~ /\\"/) {
                    print STDERR "$prog: $path:$lineno: warning: #define holding \\\" is not carried into the output\n";
                } elsif ($directive eq 'undef' && !at_declaration_boundary(\%state)) {
                    print STDERR "$prog: $path:$lineno: warning: #undef inside a declaration or statement is not carried into the output\n";
                } elsif (at_declaration_boundary(\%state)) {
                    my $n = ++$counter;
                    $added->();
                    $out .= "char *g_ad_USER_DEFINE_DEF$n = \"" . c_string($def) . "\";\n";
                    $out .= line_directive($next, $path);
                }
            } else {
                $out .= "$joined\n";
            }
            $i++;
            next;
        }
        update_last_char(\%state, $line);
        $out .= "$line\n";
        $i++;
    }
    return $out;
}

my $macros = read_file($macros_file);
fail("cannot read macros file $macros_file: $!") unless defined $macros;
my $src = read_file($source);
fail("cannot read $source: $!") unless defined $src;

my $n = ++$counter;
my $text = "char *g_ad_SYSTEM_INCLUDE_BEGIN$n = \"\";\n";
$text .= $macros;
$text .= "\n" if $macros ne '' && $macros !~ /\n$/;
$text .= "char *g_ad_SYSTEM_INCLUDE_END$n = \"\";\n";
# The macros ahead of the source (those of -D and DEFINES that name a
# header among them) hold from its first line.
while ($macros =~ /^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+("[^"\n]*"|<[^>\n]*>)[ \t]*$/mg) {
    $header_macros{$1}{$2} = 1;
}
push @stack, file_identity($source);
$text .= process($source, $src);

# Written beside the output and renamed, so that a failure leaves no
# half-written file behind: also one by a signal, or by a file size limit
# (whose signal is ignored, so that the write fails and is handled here).
my $tmp = "$output.tmp$$";
for my $sig (qw(INT TERM HUP QUIT PIPE)) {
    $SIG{$sig} = sub { unlink $tmp; exit 1 };
}
$SIG{XFSZ} = 'IGNORE';
open(my $fh, '>', $tmp) or fail("cannot write $tmp: $!");
print $fh $text or do { unlink $tmp; fail("cannot write $tmp: $!") };
close($fh) or do { unlink $tmp; fail("cannot write $tmp: $!") };
rename($tmp, $output) or do { unlink $tmp; fail("cannot write $output: $!") };
exit 0;
