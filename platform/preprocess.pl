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
# Perl compiles the whole script at each run, which costs more than running
# it on a typical unit: the code that only rare texts need (a NUL byte,
# a byte-order mark, #pragma once, a quote or backslash in a path, the
# warnings) is in preprocess-rare.pl beside this script, compiled only by a
# run that needs it, no module is loaded, and the script uses few patterns,
# since perl compiles each one anew at every run. A class of characters
# that perl knows as one of its own, [\t-\r ] (space, tab, newline,
# vertical tab, form feed, return) or [A-Za-z0-9_], costs half as much to
# compile as one it builds from its pieces ([\t\x0B\f\r ]); the named
# classes \s and \w cost more again, and so does a class of other
# characters ([<"], as much as a statement), where an alternative of
# single characters ((?:<|")) costs less. Where a newline must not match,
# the text matched holds none, or the pattern stops before one. Warnings
# are on through -w in the first line; the strictures are those of use
# strict (refs, subs and vars), set directly: the test perl_scripts checks
# they are still its bits.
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
# The macros file's text, and each #define and #undef of the user's files
# in order: the macro's name and the text after it, undef for an #undef or
# a define under a condition (other than a header's include guard). The
# header names the macros stand for are needed only by an #include of a
# macro, which is rare: preprocess-rare.pl works them out from these.
my ($macros, @defines);
sub c_string {
    my ($s) = @_;
    $s =~ s/"/\\"/g;
    return $s;
}

sub line_directive {
    my ($line, $file) = @_;
    if (index($file, '"') >= 0 || index($file, '\\') >= 0) {
        load_rare();
        $file = escape_path($file);
    }
    return "#line $line \"$file\"\n";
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
    return $name if substr($name, 0, 1) eq '/' && -f $name;
    my @dirs = $kind eq '"' ? (directory_of($from), @include_dirs) : @include_dirs;
    for my $d (@dirs) {
        my $p = ($d eq '.' || $d eq '') ? $name : $d =~ m{/$} ? "$d$name" : "$d/$name";
        return $p if -f $p;
    }
    return undef;
}

# The directory part of a file's path ("." for a bare name), without the
# slashes that end it. Written here: the modules that do it cost each run
# more than the rest of the script.
sub directory_of {
    return '.' unless $_[0] =~ m{^(.*?)/+[^/]*\z}s;
    return $1 eq '' ? '/' : $1;
}

# What names a file however its path is spelled ("../inc/a.h" from inc/b.h
# is inc/a.h, and so is a link to it): its device and inode.
sub file_identity {
    my ($path) = @_;
    my @st = stat($path);
    return @st ? "$st[0]:$st[1]" : $path;
}

# Loads the code that only rare texts need (require loads a file once).
sub load_rare {
    my $dir = directory_of($0);
    # A relative path not starting with "./" would be looked for in perl's
    # library directories instead.
    $dir = "./$dir" unless substr($dir, 0, 1) eq '/';
    require "$dir/preprocess-rare.pl";
}

# Whether a declaration may stand after a scan's state (the last character
# or 'w', the word, the linkage flag and the open braces).
sub state_boundary {
    my ($last, undef, undef, $braces) = @{$_[0]};
    return !(@$braces && !$braces->[-1]) && ($last eq '' || $last eq ';' || $last eq '{' || $last eq '}');
}

# Processes one file's text and returns the text to write.
#
# The text is taken whole, not line by line: perl's work for each line or
# character costs far more than a search does. The scan goes from one
# quote, brace, comment or directive to the next, each found by a search
# kept until the scan passes it, and keeps the state of "may a declaration
# stand here": the last significant character (or word) of C text outside
# comments, strings and directives, and for each open brace whether it may
# hold declarations. A directive starts a line that does not begin inside
# a comment; one is taken with its continuation lines.
sub process {
    my ($path, $text) = @_;
    # A byte-order mark or a NUL byte: see rare_text.
    if (index($text, "\0") >= 0 || substr($text, 0, 3) eq "\xEF\xBB\xBF") {
        load_rare();
        $text = rare_text($text);
    }
    $text .= "\n" if $text ne '' && substr($text, -1) ne "\n";
    my $end = length $text;
    my $out = line_directive(1, $path);
    my ($comment, $last, $word, $linkage, @braces) = (0, '', '', 0);
    my $last_at = 0;  # where that character or word starts (-1: unknown)
    # One entry per open #if group: whether this script added a line in it;
    # the name of the file's include guard for the group of its first
    # directive, an #ifndef ('' for any other group); the name an #ifndef
    # tests, while in its first branch ('' else); the scan's state where the
    # group began, and those at the ends of its branches so far.
    my (@groups, @guards, @ifndefs, @starts, @ends);
    my $first_directive = 1;
    # $copied: how much of the text is in $out; line $line_at starts at $at.
    my ($p, $copied, $at, $line_at) = (0, 0, 0, 1);
    # Where the next double quote, quote, opening and closing brace, comment
    # and directive line are.
    my ($dq, $sq, $lb, $rb, $cm, $dir) = (-1, -1, -1, -1, -1, -1);
    my $backslash = -1;  # the next backslash, for the literals
    while ($p < $end) {
        if ($comment) {
            my $e = index($text, '*/', $p);
            last if $e < 0;
            $p = $e + 2;
            $comment = 0;
        }
        ($dq = index($text, '"', $p)) >= 0 or $dq = $end if $dq < $p;
        ($sq = index($text, "'", $p)) >= 0 or $sq = $end if $sq < $p;
        ($lb = index($text, '{', $p)) >= 0 or $lb = $end if $lb < $p;
        ($rb = index($text, '}', $p)) >= 0 or $rb = $end if $rb < $p;
        if ($cm < $p) {
            pos($text) = $p;
            $cm = $text =~ m{/(?:/|\*)}g ? $-[0] : $end;
        }
        if ($dir < $p) {
            # A '#' with only blanks before it on a line that starts here or
            # later; a line is looked at once, at its first '#'.
            $dir = $end;
            for (my $h = index($text, '#', $p); $h >= 0; $h = index($text, '#', index($text, "\n", $h))) {
                my $start = rindex($text, "\n", $h) + 1;
                next if $start < $p || (substr($text, $start, $h - $start) =~ tr/\t-\r //c);
                $dir = $start;
                last;
            }
        }
        my $to = $dir;
        $to = $dq if $dq < $to;
        $to = $sq if $sq < $to;
        $to = $lb if $lb < $to;
        $to = $rb if $rb < $to;
        $to = $cm if $cm < $to;
        # The last word or character of the code before, if it has one.
        # Read from the end of the reversed text: a pattern that ends at the
        # end of the text is tried at every position of it.
        if ($to > $p && reverse(substr($text, $p, $to - $p)) =~ /^[\t-\r ]*+(?:([A-Za-z0-9_]+)|(.))/s) {
            if (defined $1) {
                $last = 'w';
                $word = reverse $1;
            } else {
                $last = $2;
            }
            $last_at = $to - $+[0];
        }
        last if $to == $end;
        $p = $to + 1;
        if ($to == $dir) {
            # A directive with its continuation lines.
            my ($start, $eol, $continued) = ($to, index($text, "\n", $to), 0);
            while (substr($text, $start, $eol - $start) =~ /\\[\t-\r ]*\z/ && $eol + 1 < $end) {
                $start = $eol + 1;
                $eol = index($text, "\n", $start);
                $continued++;
            }
            $p = $eol + 1;
            my $joined = substr($text, $to, $eol - $to);
            my $lineno = $line_at + (substr($text, $at, $to - $at) =~ tr/\n//);
            ($at, $line_at) = ($to, $lineno);
            my $next = $lineno + 1 + $continued;  # line number after the directive
            (my $logical = $joined) =~ s/\\[\t-\r ]*?(?:\n|\z)//g;
            # The directive's name and the word after it.
            $logical =~ /^[\t-\r ]*#[\t-\r ]*([A-Za-z0-9_]*)[\t-\r ]*([A-Za-z0-9_]*)/;
            my ($directive, $arg, $rest, $after) = ($1, $2, substr($logical, $+[1]), $+[2]);
            my $boundary = !(@braces && !$braces[-1]) && ($last eq '' || $last eq ';' || $last eq '{' || $last eq '}');
            my $first = $first_directive;
            $first_directive = 0;
            $out .= substr($text, $copied, $p - $copied);
            $copied = $p;
            my ($kind, $name);
            if ($directive eq 'include') {
                if ($rest =~ /^[\t-\r ]*(<|")(.*?)(?:>|")/s) {
                    ($kind, $name) = ($1, $2);
                } else {
                    load_rare();
                    ($kind, $name) = computed_include($rest, $arg, $macros, \@defines);
                }
            }
            if ($directive eq 'if' || $directive eq 'ifdef' || $directive eq 'ifndef') {
                push @groups, 0;
                push @guards, $first && $directive eq 'ifndef' ? $arg : '';
                push @ifndefs, $directive eq 'ifndef' ? $arg : '';
                # The fifth entry: the group has an #else.
                push @starts, [$last, $word, $linkage, [@braces], 0];
                push @ends, [];
            } elsif ($directive eq 'else' || $directive eq 'elif' || $directive eq 'endif') {
                my $resync = @groups && $groups[-1];
                $guards[-1] = '' if @guards;
                $ifndefs[-1] = '' if @ifndefs;
                # The preprocessor keeps one branch of a group, and each
                # begins where the group does: the text of the others, as
                # in a branch of template lines or of code set aside, must
                # not decide where a declaration may stand after the group.
                # Of the ends of the branches (an empty #else where there is
                # none), the group's start when a branch ends there (the
                # others may be text that is not C), else the first where a
                # declaration may stand, else the last.
                if (@starts) {
                    push @{$ends[-1]}, [$last, $word, $linkage, [@braces]];
                    my $state = $starts[-1];
                    $state->[4] = 1 if $directive eq 'else';
                    if ($directive eq 'endif') {
                        my $start = join(' ', @$state[0 .. 2], @{$state->[3]});
                        my @keep = grep { join(' ', @$_[0 .. 2], @{$_->[3]}) eq $start } @{$ends[-1]};
                        ($state) = @keep || !$state->[4] ? ($state) : grep { state_boundary($_) } @{$ends[-1]};
                        $state = $ends[-1][-1] unless $state;
                        pop @starts;
                        pop @ends;
                    }
                    ($last, $word, $linkage) = @$state[0 .. 2];
                    @braces = @{$state->[3]};
                    $last_at = -1;  # not known for a state taken back
                }
                if ($directive eq 'endif') {
                    pop @groups;
                    pop @guards;
                    pop @ifndefs;
                }
                $out .= line_directive($next, $path) if $resync;
            } elsif ($directive eq 'pragma' && $arg eq 'once' && @stack > 1) {
                # A copied header's #pragma once would be the main file's:
                # the guard around its copy (below) stands for it.
                substr($out, -1 - length $joined) = "\n" x ($next - $lineno);
            } elsif (defined $kind) {
                if ($boundary) {
                    substr($out, -1 - length $joined) = '';
                    my $n = ++$counter;
                    $_ = 1 for @groups;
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
                        my $guard = index($body, 'pragma') >= 0 && do { load_rare(); once_guard($body, $canon) };
                        $out .= "#ifndef $guard\n#define $guard\n" if $guard;
                        push @stack, $canon;
                        $out .= process($header, $body);
                        pop @stack;
                        $out .= "#endif\n" if $guard;
                    } else {
                        # The preprocessor's messages about the include name
                        # its line.
                        $out .= line_directive($lineno, $path) . "$joined\n";
                    }
                    $out .= "char *g_ad_${which}_INCLUDE_END$n = \"$str\";\n";
                    $out .= line_directive($next, $path);
                }
            } elsif ($directive eq 'define' || $directive eq 'undef') {
                # After a statement macro used without a ';' of its own
                # (STEP(1) before #undef STEP), the code ends with the
                # macro's ';'.
                if (!$boundary && $last_at >= 0 && ($last eq ')' || $last eq 'w') && !(@braces && !$braces[-1])) {
                    load_rare();
                    ($boundary, $last) = (1, ';')
                        if ends_statement($text, $last_at + ($last eq 'w' ? length $word : 1), \@defines, 0);
                }
                # An #undef travels too: without it the define, written
                # back into tavo's output, would also replace the name in
                # the code that follows the #undef.
                push @defines, $arg,
                    $directive eq 'define' && !grep({ $_ eq '' || $_ eq $arg } @guards) ? substr($logical, $after) : undef;
                if (index($logical, '\\"') >= 0 || ($directive eq 'undef' && !$boundary)) {
                    load_rare();
                    define_warning("$path:$lineno", $logical);
                } elsif ($boundary) {
                    my $n = ++$counter;
                    $_ = 1 for @groups;
                    (my $def = substr($logical, index($logical, '#'))) =~ s/[\t-\r ]+$//;
                    # A define alone in an #ifndef of its own name keeps
                    # that guard in the output: a -D of the compile must not
                    # make it a redefinition. (An include guard's group holds
                    # more.)
                    my $kind = 'DEF';
                    if ($directive eq 'define' && @ifndefs && $ifndefs[-1] eq $arg) {
                        pos($text) = $p;
                        $kind = 'IFNDEF' if $text =~ /\G[\t-\r ]*#[\t-\r ]*endif/g;
                    }
                    # The marker stands for the directive: its line is the
                    # directive's, which a refusal of it names.
                    $out .= line_directive($lineno, $path) . "char *g_ad_USER_DEFINE_$kind$n = \"" . c_string($def) . "\";\n";
                    $out .= line_directive($next, $path);
                }
            }
        } elsif ($to == $cm) {
            if (substr($text, $p, 1) eq '*') {
                $comment = 1;
                $p++;
            } else {
                $p = index($text, "\n", $p);
            }
        } elsif ($to == $lb) {
            # A block or function body may hold declarations; a brace of an
            # initializer, a struct or an enum may not.
            push @braces, $last eq '' || $last eq ';' || $last eq ')' || $last eq '}'
                || ($last eq '{' && (!@braces || $braces[-1]))
                || ($last eq 'w' && ($word eq 'else' || $word eq 'do'))
                || ($last eq '"' && $linkage) ? 1 : 0;
            $last = '{';
        } elsif ($to == $rb) {
            pop @braces;
            $last = '}';
        } else {
            # A literal runs to its closing quote, one that no backslash
            # escapes, or to the end of the line.
            my $c = substr($text, $to, 1);
            my $eol = index($text, "\n", $p);
            my $i = $p;
            my $close = index($text, $c, $i);
            $close = -1 if $close > $eol;
            while ($close >= 0) {
                ($backslash = index($text, '\\', $i)) >= 0 or $backslash = $end if $backslash < $i;
                last if $backslash > $close;
                $i = $backslash + 2;
                if ($close < $i) {
                    $close = index($text, $c, $i);
                    $close = -1 if $close > $eol;
                }
            }
            # extern "C" (or "C++"): the brace after it opens a linkage
            # block, which holds declarations as the file level does.
            $linkage = $c eq '"' && $last eq 'w' && $word eq 'extern'
                && substr($text, $p, ($close >= 0 ? $close : $eol) - $p) =~ /^C(?:\+\+)?\z/;
            $last = $c;
            $p = $close >= 0 ? $close + 1 : $eol;
        }
    }
    return $out . substr($text, $copied);
}

$macros = read_file($macros_file);
fail("cannot read macros file $macros_file: $!") unless defined $macros;
my $src = read_file($source);
fail("cannot read $source: $!") unless defined $src;

my $n = ++$counter;
my $text = "char *g_ad_SYSTEM_INCLUDE_BEGIN$n = \"\";\n";
$text .= $macros;
$text .= "\n" if $macros ne '' && substr($macros, -1) ne "\n";
$text .= "char *g_ad_SYSTEM_INCLUDE_END$n = \"\";\n";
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
