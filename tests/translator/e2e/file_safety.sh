#!/bin/sh
# What tavo writes, and what it never writes, with real files:
#   - an output that is the same file as a source, a header a source
#     includes, the init, control or an INCLUDE file, or another output is
#     refused before anything is written
#     (by name, through links and through other spellings of the path); so
#     is an intermediate file, a staging name or a post-processing file that
#     is a source;
#   - names planted as symbolic links (the project list, the staging names
#     of the outputs) are never written through;
#   - an init file that is a FIFO ends the run instead of hanging it; one
#     with CRLF line ends reads as with LF; a prefix that cannot start a C
#     name is refused;
#   - a full disk (a file size limit, with SIGXFSZ ignored so that writes
#     fail with EFBIG) ends the run with status 1 and the file's name and
#     reason, leaves no output of the run and the outputs of an earlier run
#     as they were; a run that succeeds under a limit writes what an
#     unlimited run writes. With SIGXFSZ not ignored the signal may end
#     tavo instead, and leaves the files as a refused run does;
#   - an output that is a FIFO, a directory or a device, or a source that is
#     not a regular file, is refused before anything is written;
#   - a move into place that fails midway keeps the earlier run's outputs;
#   - runs at once in one directory (make -j) each get their own exchange
#     and staging files and their own outputs; two runs over one source at
#     once each write what they write alone;
#   - a run ended by a signal (SIGTERM, SIGINT, SIGHUP) while a module
#     program, a front-end step or the post-processing of an output runs
#     ends that program and whatever it started, leaves none of its files,
#     staging names or intermediate files, the outputs of an earlier run
#     as they were, and ends by that signal; so does one while the
#     post-processing script writes its file, and a module program ended
#     by a signal while it writes leaves no part of its file;
#   - the files a killed run left under its process number go with the
#     next run, once that process is gone, and only those.
# One line per check, then "N passed, M failed".
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
export TAVO_BIN
make_work file_safety

init_text='[MODULES]
fwdgrad = deriv,1,fwdgrad
[SYSTEM]
cpp = "cc -E"'
prog='double f(double *x)
{
    return x[0] * x[1] + 2.0 * x[0];
}'

# fresh NAME: a work directory with tavo.init and p.c.
fresh() {
    d="$work/$1"
    mkdir -p "$d"
    printf '%s\n' "$init_text" >"$d/tavo.init"
    printf '%s\n' "$prog" >"$d/p.c"
}

# A listing with a checksum of every entry (links shown as links), to see
# that a refused run changed nothing.
snapshot() {
    (cd "$1" && for f in $(ls -A | LC_ALL=C sort); do
        if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"
        elif [ -f "$f" ]; then echo "$f $(cksum <"$f")"
        else echo "$f (other)"; fi
    done)
}

# 1. Outputs over inputs and over each other: status 1, a message naming
#    both files, and the directory exactly as before.
#    refuse LABEL 'setup commands' 'tavo arguments' 'message (grep -E)'
refuse() {
    fresh "refuse.$1"
    (cd "$d" && eval "$2") || { check "$1" 1 "setup failed"; return; }
    before=$(snapshot "$d")
    (cd "$d" && eval "timeout 60 \"\$TAVO_BIN\" -s -d fwdgrad $3") >"$d.log" 2>&1
    st=$?
    why=
    [ $st -eq 1 ] || why="status $st"
    grep -Eq "$4" "$d.log" || why="$why; no message $4"
    [ "$(snapshot "$d")" = "$before" ] || why="$why; the directory changed"
    check "$1" "$([ -z "$why" ]; echo $?)" "$why: $(tr '\n' ' ' <"$d.log")"
}
refuse source_of_another 'cp p.c p.ad.c' 'p.c p.ad.c' \
    '^The output p\.ad\.c of p\.c is the same file as the source p\.ad\.c; nothing was written\.$'
refuse init_file 'printf "[GENERAL]\nfilename_trans = tavo.init\n" >>tavo.init' 'p.c' \
    '^The output tavo\.init of p\.c is the same file as the initialization file tavo\.init;'
refuse control_file 'printf "[GENERAL]\nfilename_trans = ctl\n" >ctl' '-i ctl p.c' \
    '^The output ctl of p\.c is the same file as the initialization file ctl;'
refuse included_file 'printf "[GENERAL]\nINCLUDE = inc.init\n" >>tavo.init; printf "[GENERAL]\nfilename_trans = inc.init\n" >inc.init' \
    'p.c' '^The output inc\.init of p\.c is the same file as the initialization file inc\.init;'
refuse two_outputs 'printf "[GENERAL]\nfilename_trans = out.%%s\n" >>tavo.init; cp p.c q.c' 'p.c q.c' \
    '^The output out\.c of q\.c is the same file as the output out\.c of p\.c;'
refuse header_over_source ': >ad_deriv.h' 'p.c ad_deriv.h' \
    '^The generated header ad_deriv\.h is the same file as the source ad_deriv\.h;'
refuse raw_over_source 'cp p.c p.ad.c.raw' '-r p.c p.ad.c.raw' \
    '^The kept text p\.ad\.c\.raw of p\.c is the same file as the source p\.ad\.c\.raw;'
refuse hard_link 'mkdir s; ln p.c s/q.c; printf "[GENERAL]\nfilename_trans = s/q.%%s\n" >>tavo.init' 'p.c' \
    '^The output name of p\.c under the filename_trans pattern "s/q\.%s" is the source itself\.$'
refuse symbolic_link 'ln -s p.c p.ad.c' 'p.c' 'of p\.c under the filename_trans pattern "%b\.ad\.%s" is the source itself'
refuse hard_link_to_another 'cp p.c q.c; ln q.c p.ad.c' 'p.c q.c' \
    '^The output p\.ad\.c of p\.c is the same file as the source q\.c;'
refuse linked_directory 'mkdir s; ln -s s t; cp p.c s/q.c' 's/q.c t/q.c' \
    '^The output t/q\.ad\.c of t/q\.c is the same file as the output s/q\.ad\.c of s/q\.c;'
refuse one_source_two_names '' 'p.c ./p.c' \
    '^The output \./p\.ad\.c of \./p\.c is the same file as the output p\.ad\.c of p\.c;'
refuse intermediate_over_source 'cp p.c p.c_1.c' 'p.c p.c_1.c' \
    '^The intermediate file p\.c_1\.c of p\.c is the same file as the source p\.c_1\.c;'
refuse staging_over_source 'cp p.c p.ad.c.tavo-part' 'p.c p.ad.c.tavo-part' \
    '^The staging name p\.ad\.c\.tavo-part of p\.ad\.c is the same file as the source p\.ad\.c\.tavo-part; nothing was written\.$'
refuse output_over_included_header \
    'printf "[GENERAL]\nfilename_trans = %%b.h\n" >>tavo.init; printf "#define K 2.0\n" >p.h; { echo "#include \"p.h\""; cat p.c; } >q.c; mv q.c p.c' \
    'p.c' '^The output p\.h of p\.c is the same file as the header p\.h that p\.c includes; nothing was written\.$'
# A header that is a link to an output: one there before the run, and an
# intermediate file that the run makes for the source before.
refuse header_linked_to_output \
    'printf "#define K 2.0\n" >p.ad.c; ln -s p.ad.c k.h; { echo "#include \"k.h\""; cat p.c; } >q.c; mv q.c p.c' \
    'p.c' '^The output p\.ad\.c of p\.c is the same file as the header k\.h that p\.c includes; nothing was written\.$'
refuse header_linked_to_intermediate \
    'cp p.c q.c; ln -s p.c_1.c k.h; { echo "#include \"k.h\""; cat p.c; } >r.c; mv r.c q.c' \
    'p.c q.c' '^The intermediate file p\.c_1\.c of p\.c is the same file as the header k\.h that q\.c includes;'
refuse system_include_dir '' '-I /usr/include p.c' \
    '^The include directory /usr/include \(-I or include_dirs\) is a system directory of the compiler'
# The header's staging name bears the run's process number, so no source
# given beforehand takes it; one named as the output's staging name would
# (case 2 plants the plain name as a link).
refuse folded_over_source 'cp p.c p.ad.c.tavo-part.fold' 'p.c p.ad.c.tavo-part.fold' \
    '^The post-processing file p\.ad\.c\.tavo-part\.fold of p\.ad\.c is the same file as the source p\.ad\.c\.tavo-part\.fold;'
# Only regular files are written, and only regular files are read as
# sources: a FIFO, a directory or a device (through a link too) is refused
# before anything is written, and never waited on.
refuse fifo_output 'mkfifo p.ad.c' 'p.c' \
    '^The output p\.ad\.c of p\.c is a FIFO, not a regular file; nothing was written\.$'
refuse directory_output 'mkdir p.ad.c' 'p.c' \
    '^The output p\.ad\.c of p\.c is a directory, not a regular file; nothing was written\.$'
refuse link_to_fifo_header 'mkfifo f; ln -s f ad_deriv.h' 'p.c' \
    '^The generated header ad_deriv\.h is a FIFO, not a regular file; nothing was written\.$'
refuse fifo_raw 'mkfifo p.ad.c.raw' '-r p.c' '^The kept text p\.ad\.c\.raw of p\.c is a FIFO,'
refuse fifo_intermediate 'mkfifo p.c_1.c' 'p.c' '^The intermediate file p\.c_1\.c of p\.c is a FIFO,'
refuse fifo_staging 'mkfifo p.ad.c.tavo-part' 'p.c' '^The staging name p\.ad\.c\.tavo-part of p\.ad\.c is a FIFO,'
refuse fifo_source 'mkfifo q.c' 'p.c q.c' '^The source q\.c is a FIFO, not a regular file\.$'
refuse device_source '' 'p.c /dev/zero' '^The source /dev/zero is a character device, not a regular file\.$'
refuse directory_source 'mkdir q.c' 'q.c' '^The source q\.c is a directory, not a regular file\.$'
refuse bad_prefix 'printf "[GENERAL]\nvar_prefix = 1x_\n" >>tavo.init' 'p.c' \
    '^The var_prefix "1x_" \(section GENERAL\) cannot start a C identifier'

# 2. Planted links: the victim stays as it was, the run succeeds, and the
#    outputs are real files.
fresh links
printf 'precious\n' >"$work/victim"
for name in p.c_2.proj p.ad.c.tavo-part p.ad.c.tavo-part.fold ad_deriv.h.tavo-part; do
    ln -s "$work/victim" "$d/$name"
done
(cd "$d" && timeout 60 "$TAVO_BIN" -s -d fwdgrad p.c) >"$d.log" 2>&1
st=$?
[ $st -eq 0 ] && [ "$(cat "$work/victim")" = precious ] &&
    [ -f "$d/p.ad.c" ] && [ ! -L "$d/p.ad.c" ] && [ -f "$d/ad_deriv.h" ] && [ ! -e "$d/p.c_2.proj" ]
check "planted links are never written through" $? "status $st: $(tr '\n' ' ' <"$d.log") victim: $(cat "$work/victim")"
ref_out=$(sed 3d "$d/p.ad.c")

# 3. Init files: a FIFO ends the run; CRLF line ends are read as LF.
fresh fifo
rm "$d/tavo.init"
mkfifo "$d/tavo.init"
(cd "$d" && timeout 20 "$TAVO_BIN" -s -d fwdgrad p.c) >"$d.log" 2>&1
st=$?
[ $st -eq 1 ] && grep -qx "The initialization file tavo.init is not a regular file." "$d.log"
check "an init file that is a FIFO" $? "status $st: $(tr '\n' ' ' <"$d.log")"
fresh crlf
printf '%s\n' "$init_text" | sed 's/$/\r/' >"$d/tavo.init"
(cd "$d" && timeout 60 "$TAVO_BIN" -s -d fwdgrad p.c) >"$d.log" 2>&1
st=$?
[ $st -eq 0 ] && [ "$(sed 3d "$d/p.ad.c")" = "$ref_out" ]
check "an init file with CRLF line ends" $? "status $st: $(tr '\n' ' ' <"$d.log")"

# 4. A full disk. Two programs: one function with a long body, whose
#    exchange file 0 is the largest file of the run before the output, and
#    many functions with products, whose output outgrows every
#    intermediate file; with a small second source whose output is done
#    first. Each runs under a ladder of limits (the unit of ulimit -f
#    differs between shells; the ladder is fine enough for either).
fresh disk
{
    echo 'double g(double *x) { double s = x[0];'
    i=0
    while [ $i -lt 40 ]; do echo "    s = s * x[$((i % 3))] + x[$(((i + 1) % 3))] * $i.0;"; i=$((i + 1)); done
    echo '    return s; }'
} >"$d/long.c"
{
    f=0
    while [ $f -lt 12 ]; do
        echo "double h$f(double *x) { double s = x[0];"
        i=0
        while [ $i -lt 8 ]; do echo '    s = s * x[0] * x[1] * x[2] * s * x[1];'; i=$((i + 1)); done
        echo '    return s; }'
        f=$((f + 1))
    done
} >"$d/many.c"
outputs='p.ad.c long.ad.c many.ad.c ad_deriv.h'
# With SIGXFSZ at its default action the ladder runs once more: the
# signal then ends the program that wrote past the limit, tavo itself or one
# it runs.
: >"$work/xfsz-statuses"
for run in "ignored long.c" "ignored p.c many.c" "default p.c many.c"; do
    xfsz=${run%% *}
    set=${run#* }
    trap_xfsz='trap "" XFSZ;'
    [ "$xfsz" = ignored ] || trap_xfsz=
    (cd "$d" && rm -f .tavo.oxr* $outputs && eval "\"\$TAVO_BIN\" -s -d fwdgrad $set") >"$d.log" 2>&1 ||
        { check "unlimited run of $set" 1 "$(tr '\n' ' ' <"$d.log")"; continue; }
    made=$(cd "$d" && ls $outputs 2>/dev/null)
    mkdir -p "$d/ref"
    for o in $made; do sed 3d "$d/$o" >"$d/ref/$o"; done
    for limit in 0 1 2 3 4 6 8 10 12 14 16 20 24 28 32 40 48 56 64 80 96 112 128 160 200 256; do
        for o in $made; do echo "earlier run" >"$d/$o"; done
        # The messages go through a pipe: a log file would be held to the
        # limit too.
        (cd "$d" && rm -f .tavo.oxr* &&
            eval "sh -c '$trap_xfsz ulimit -f $limit; exec \"\$TAVO_BIN\" -s -d fwdgrad $set'" 2>&1
         echo $? >"$work/status") | cat >"$d.log"
        st=$(cat "$work/status")
        why=
        if [ "$st" -eq 0 ]; then
            for o in $made; do
                [ "$(sed 3d "$d/$o")" = "$(cat "$d/ref/$o")" ] || why="$why; $o differs from the unlimited run's"
            done
        else
            if [ "$xfsz" = ignored ]; then
                [ $st -eq 1 ] || why="status $st"
                grep -q "File too large" "$d.log" || why="$why; no reason given"
                cat "$d.log" >>"$work/disk-messages"
            else
                # 153: ended by SIGXFSZ.
                [ $st -eq 1 ] || [ $st -eq 153 ] || why="status $st"
                [ $st -eq 153 ] || [ -s "$d.log" ] || why="$why; no message"
                echo "$st" >>"$work/xfsz-statuses"
            fi
            for o in $made; do
                [ "$(cat "$d/$o")" = "earlier run" ] || why="$why; $o was not left as it was"
            done
        fi
        # The header check's kept answer (.tavo.names.*) is there for the
        # runs after, not left behind.
        left=$(cd "$d" && ls -A | grep -v '^\.tavo\.names\.' | grep -E 'tavo-part|tavo-old|\.fold$|\.raw$|_[12]\.c$|_2\.dep$|_2\.proj$|^\.tavo\.')
        [ -z "$left" ] || why="$why; left behind: $left"
        check "$set under a limit of $limit, SIGXFSZ $xfsz" "$([ -z "$why" ]; echo $?)" \
            "$why: $(tr '\n' ' ' <"$d.log")"
    done
    rm -rf "$d/ref"
done
grep -qx 153 "$work/xfsz-statuses"
check "SIGXFSZ ended tavo in some run of the ladder" $? "statuses: $(sort -u "$work/xfsz-statuses" | tr '\n' ' ')"
# The ladder reached tavo's own files and the module program's, not only
# the programs of the front end.
for m in '^Module error: cannot write \.tavo\.[0-9]+\.oxr0: File too large$' \
         '^fwdgrad: \.tavo\.[0-9]+\.oxr0: cannot write \.tavo\.[0-9]+\.oxr1: File too large$' \
         '^Cannot write file: many\.ad\.c \(File too large\)\.$'; do
    grep -Eq "$m" "$work/disk-messages"
    check "a full disk reported as: $m" $? "$(sort -u "$work/disk-messages" | tr '\n' '|')"
done

# 5. Signals. A stand-in for a module program, for the C preprocessor or
#    for perl (on the PATH: the post-processing runs once the output is
#    under its staging name) writes its process group to "ready" and
#    sleeps; then tavo gets the signal. Whatever the stand-in started must
#    be gone, and it never gets to write "late".
#    interrupt LABEL SIGNAL 'init lines' 'files that must exist when signalled'
#    With SLOW_RENAME set, perl runs the real postprocess.pl, which stops
#    once its file is written and before it renames it.
cat >"$work/stand-in" <<'EOS'
#!/bin/sh
case "$(basename "$0")|$*" in
perl\|*postprocess.pl*) [ -z "$SLOW_RENAME" ] || exec "$REAL_PERL" -I"$SLOW_RENAME" -MSlowRename "$@" ;;
slowcpp\|*|mod\|*) ;;
*) exec "$REAL_PERL" "$@" ;; esac
ps -o pgid= -p $$ | tr -d ' ' >ready
sleep 30
: >late
EOS
mkdir -p "$work/bin" "$work/lib"
cat >"$work/lib/SlowRename.pm" <<'EOS'
package SlowRename;
BEGIN {
    *CORE::GLOBAL::rename = sub {
        open(my $fh, '>', 'ready.part') or die;
        print $fh getpgrp(), "\n";
        close($fh);
        CORE::rename('ready.part', 'ready');
        sleep 30;
        CORE::rename($_[0], $_[1]);
    };
}
1;
EOS
cp "$work/stand-in" "$work/bin/perl"
chmod +x "$work/stand-in" "$work/bin/perl"
REAL_PERL=$(command -v perl)
export REAL_PERL
interrupt() {
    fresh "signal.$1"
    cp "$work/stand-in" "$d/mod"
    cp "$work/stand-in" "$d/slowcpp"
    printf '[MODULES]\nmod = deriv,1,./mod\n%b' "$3" >"$d/tavo.init"
    echo "earlier run" >"$d/p.ad.c"
    echo "earlier run" >"$d/ad_deriv.h"
    before=$(snapshot "$d")
    # A background job of a script ignores SIGINT: perl puts it back.
    (cd "$d" && exec env PATH="$work/bin:$PATH" "$REAL_PERL" -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die' \
        "$TAVO_BIN" -s -d "$4" p.c) >"$d.log" 2>&1 &
    pid=$!
    i=0
    while [ ! -s "$d/ready" ] && [ $i -lt 1200 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
    why=
    for f in $5; do ls "$d"/$f >/dev/null 2>&1 || why="$why; no $f when signalled"; done
    kill -s "$2" $pid
    wait $pid 2>/dev/null
    st=$?
    group=$(cat "$d/ready" 2>/dev/null)
    i=0
    while [ -n "$group" ] && kill -0 -- "-$group" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    [ -n "$group" ] || why="$why; the stand-in never ran"
    [ -n "$group" ] && kill -0 -- "-$group" 2>/dev/null && why="$why; the stand-in's processes still run"
    case $2 in HUP) n=1 ;; INT) n=2 ;; TERM) n=15 ;; esac
    [ "$st" -eq $((128 + n)) ] || why="$why; status $st"
    rm -f "$d/ready"
    [ "$(snapshot "$d")" = "$before" ] ||
        why="$why; left: $(ls -A "$d" | tr '\n' ' ')"
    check "$1: $2 to tavo" "$([ -z "$why" ]; echo $?)" "$why: $(tr '\n' ' ' <"$d.log")"
}
interrupt module_term TERM '[SYSTEM]\ncpp = "cc -E"\n' mod 'p.c_2.c p.c_2.proj .tavo.*.oxr0'
interrupt module_int INT '[SYSTEM]\ncpp = "cc -E"\n' mod 'p.c_1.c .tavo.*.oxr0'
interrupt cpp_hup HUP '[SYSTEM]\ncpp = "./slowcpp"\n' mod 'p.c_1.c'
interrupt postprocess_term TERM '[SYSTEM]\ncpp = "cc -E"\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n' fwdgrad \
    'p.ad.c.tavo-part ad_deriv.h.tavo-part.*'
interrupt postprocess_int INT '[SYSTEM]\ncpp = "cc -E"\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n' fwdgrad \
    'p.ad.c.tavo-part'
SLOW_RENAME=$work/lib
export SLOW_RENAME
for sig in INT TERM; do
    interrupt "postprocess_writing_$sig" $sig '[SYSTEM]\ncpp = "cc -E"\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n' \
        fwdgrad 'p.ad.c.tavo-part.raw.tmp*'
done
unset SLOW_RENAME

# 5b. A module program ended by a signal while it writes its file (SIGXFSZ
#     at its default action, under a file size limit that only it has)
#     leaves no part of that file.
fresh module_signalled
# The long function of section 4: its exchange file outgrows the limit.
cp "$work/disk/long.c" "$d/p.c"
cat >"$d/mod" <<EOS
#!/bin/sh
ulimit -f 1
exec "$REAL_PERL" -e '\$SIG{XFSZ} = "DEFAULT"; exec @ARGV or die' "$TAVO/bin/fwdgrad" "\$@"
EOS
chmod +x "$d/mod"
printf '[MODULES]\nmod = deriv,1,./mod\n' >>"$d/tavo.init"
before=$(snapshot "$d")
(cd "$d" && timeout 60 "$TAVO_BIN" -s -d mod p.c) >"$d.log" 2>&1
st=$?
why=
[ $st -eq 1 ] || why="status $st"
[ "$(snapshot "$d")" = "$before" ] || why="$why; left: $(ls -A "$d" | tr '\n' ' ')"
check "a module program ended by a signal while writing" "$([ -z "$why" ]; echo $?)" \
    "$why: $(tr '\n' ' ' <"$d.log")"

# 5c. What a killed run (or a program it ran) left under its process
#     number goes with the next run in the working directory or over a
#     source in that directory, once that process is gone: not a live
#     process's, nor a file of another naming.
fresh sweep
mkdir "$d/src"
mv "$d/p.c" "$d/src/p.c"
dead=$(sh -c 'echo $$')
sleep 30 &
alive=$!
for pid in $dead $alive; do
    for f in .tavo.tmp.$pid.0 .tavo.$pid.oxr0 .tavo.$pid.oxr1.Ab3xYz .tavo.$pid.names.c .tavo.$pid.names.i \
        ad_deriv.h.tavo-part.$pid q.ad.c.tavo-old.$pid src/q.c_1.c.tmp$pid src/q.ad.c.tavo-part.raw.tmp$pid \
        src/q.ad.c.raw.tavo-part.tmp$pid src/.tavo.tmp.$pid.1; do
        : >"$d/$f"
    done
done
for f in notes.tmp$dead q.c.tmp$dead .tavo.$dead.oxr1.toolong .tavo.$dead.other x.tavo-part.$dead; do : >"$d/$f"; done
(cd "$d" && timeout 60 "$TAVO_BIN" -s -d fwdgrad src/p.c) >"$d.log" 2>&1
st=$?
# The header check's kept answer (.tavo.names.*) is the run's own and stays.
left=$(cd "$d" && { ls -A; ls -A src | sed 's|^|src/|'; } | grep -v -e "^src$" -e '^\.tavo\.names\.' | LC_ALL=C sort |
    tr '\n' ' ')
kept=$(cd "$d" && for f in .tavo.tmp.$alive.0 .tavo.$alive.oxr0 .tavo.$alive.oxr1.Ab3xYz .tavo.$alive.names.c \
    .tavo.$alive.names.i ad_deriv.h.tavo-part.$alive q.ad.c.tavo-old.$alive src/q.c_1.c.tmp$alive \
    src/q.ad.c.tavo-part.raw.tmp$alive src/q.ad.c.raw.tavo-part.tmp$alive src/.tavo.tmp.$alive.1 \
    notes.tmp$dead q.c.tmp$dead .tavo.$dead.oxr1.toolong .tavo.$dead.other x.tavo-part.$dead \
    ad_deriv.h src/p.ad.c src/p.c tavo.init; do echo "$f"; done | LC_ALL=C sort | tr '\n' ' ')
kill $alive
[ $st -eq 0 ] && [ "$left" = "$kept" ]
check "the next run removes a killed run's files, not a live one's" $? \
    "status $st: left: $left; want: $kept; $(tr '\n' ' ' <"$d.log")"

# 6. A move into place that fails midway (a directory made under the name
#    of the last output while the run went on) leaves every output of the
#    earlier run as it was: those moved already are put back.
fresh commit
printf 'double g(double y) { return y * y; }\n' >"$d/q.c"
printf '#!/bin/sh\n"$TAVO/bin/fwdgrad" "$@" && mkdir -p q.ad.c\n' >"$d/mod"
chmod +x "$d/mod"
printf '[MODULES]\nmod = deriv,1,./mod\n' >>"$d/tavo.init"
for o in p.ad.c ad_deriv.h; do echo "earlier run" >"$d/$o"; done
(cd "$d" && timeout 60 "$TAVO_BIN" -s -d mod p.c q.c) >"$d.log" 2>&1
st=$?
why=
[ $st -eq 1 ] || why="status $st"
grep -q '^Cannot write file: q\.ad\.c (Is a directory)\.$' "$d.log" || why="$why; no message"
for o in p.ad.c ad_deriv.h; do [ "$(cat "$d/$o")" = "earlier run" ] || why="$why; $o was not kept"; done
left=$(cd "$d" && ls -A | grep -v '^\.tavo\.names\.' | grep -E 'tavo-part|tavo-old|^\.tavo\.')
[ -z "$left" ] || why="$why; left behind: $left"
check "a failed move into place keeps the earlier outputs" "$([ -z "$why" ]; echo $?)" \
    "$why: $(tr '\n' ' ' <"$d.log")"

# 7. Runs at once in one directory, as make -j starts them: each source in
#    a run of its own (-t), all started together, in several rounds. Each
#    output must hold its own function, and the program linked from all of
#    them must give every derivative.
fresh parallel
rm "$d/p.c"
k=1
while [ $k -le 8 ]; do
    printf 'double f%d(double x)\n{\n    return %d.0 * x * x + x;\n}\n' $k $k >"$d/s$k.c"
    k=$((k + 1))
done
: >"$d/ad_init.c"
{
    echo '#include <math.h>'
    echo '#include <stdio.h>'
    echo '#include "ad_deriv.h"'
    k=1
    while [ $k -le 8 ]; do echo "void f$k(DERIV_TYPE *r, DERIV_TYPE x);"; k=$((k + 1)); done
    echo 'int main(void) {'
    echo '    int bad = 0;'
    echo '    AD_Init();'
    k=1
    while [ $k -le 8 ]; do
        echo "    { DERIV_TYPE x, r; DERIV_val(x) = 0.5; DERIV_grad(x)[0] = 1.0; f$k(&r, x);"
        echo "      if (fabs(DERIV_grad(r)[0] - ($k.0 * 2.0 * 0.5 + 1.0)) > 1e-12) { printf(\"f$k\\\\n\"); bad = 1; } }"
        k=$((k + 1))
    done
    echo '    AD_Final();'
    echo '    return bad;'
    echo '}'
} >"$d/main.c"
printf '[GENERAL]\ngrad_max = 1\n' >>"$d/tavo.init"
why=
round=1
while [ $round -le 4 ]; do
    (cd "$d" && rm -f ./*.ad.c ad_deriv.h)
    pids=
    (cd "$d" && exec "$TAVO_BIN" -s -d fwdgrad ad_init.c) >"$d.init.log" 2>&1 &
    pids="$pids $!"
    k=1
    while [ $k -le 8 ]; do
        (cd "$d" && exec "$TAVO_BIN" -s -d fwdgrad -t "s$k.c") >"$d.$k.log" 2>&1 &
        pids="$pids $!"
        k=$((k + 1))
    done
    for p in $pids; do wait "$p" || why="$why; round $round: a run failed: $(cat "$d".*log | tr '\n' ' ')"; done
    k=1
    while [ $k -le 8 ]; do
        grep -q "f$k" "$d/s$k.ad.c" 2>/dev/null || why="$why; round $round: s$k.ad.c lacks f$k"
        o=1
        while [ $o -le 8 ]; do
            [ $o -eq $k ] || ! grep -q "\bf$o\b" "$d/s$k.ad.c" 2>/dev/null || why="$why; round $round: s$k.ad.c holds f$o"
            o=$((o + 1))
        done
        k=$((k + 1))
    done
    left=$(cd "$d" && ls -A | grep -v '^\.tavo\.names\.' | grep -E 'tavo-part|tavo-old|^\.tavo\.')
    [ -z "$left" ] || why="$why; round $round left behind: $left"
    round=$((round + 1))
done
if [ -z "$why" ]; then
    (cd "$d" && $CC -I. -I"$TAVO/include" -o prog ./*.ad.c main.c -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -lm &&
        ./prog) >"$d.log" 2>&1 || why="the program: $(tr '\n' ' ' <"$d.log")"
fi
check "runs at once in one directory keep apart" "$([ -z "$why" ]; echo $?)" "$why"

# 8. Two runs over one source at once, with different -D values and output
#    names (two variants of one file built by make -j): each writes what it
#    writes alone, with status 0, and neither leaves a file behind.
fresh variants
printf 'double f(double x)\n{\n    return K * x * x + x;\n}\n' >"$d/p.c"
printf '[GENERAL]\nfilename_trans = %%b.two.%%s\n' >"$d/two.ctl"
printf '[GENERAL]\nfilename_trans = %%b.three.%%s\n' >"$d/three.ctl"
# variant NAME VALUE: p.NAME.c with K = VALUE, its date lines left out, in
# NAME.out.
variant() {
    (cd "$d" && exec "$TAVO_BIN" -s -d fwdgrad -DK="$2" -i "$1.ctl" p.c) >"$d/$1.log" 2>&1 &&
        grep -v 'generated on\|compiled on' "$d/p.$1.c" >"$d/$1.out"
}
why=
variant two 2.0 && mv "$d/two.out" "$d/two.alone" && variant three 3.0 && mv "$d/three.out" "$d/three.alone" ||
    why="a run alone failed: $(cat "$d"/*.log | tr '\n' ' ')"
grep -q '2\.0' "$d/two.alone" && grep -q '3\.0' "$d/three.alone" && ! grep -q '3\.0' "$d/two.alone" ||
    why="$why; the runs alone do not differ by K"
round=1
while [ -z "$why" ] && [ $round -le 12 ]; do
    rm -f "$d/p.two.c" "$d/p.three.c"
    variant two 2.0 &
    a=$!
    variant three 3.0 &
    b=$!
    wait $a || why="$why; round $round: the run with K=2.0 failed: $(tr '\n' ' ' <"$d/two.log")"
    wait $b || why="$why; round $round: the run with K=3.0 failed: $(tr '\n' ' ' <"$d/three.log")"
    for v in two three; do
        cmp -s "$d/$v.alone" "$d/$v.out" || why="$why; round $round: p.$v.c differs from its run alone"
    done
    left=$(cd "$d" && ls -A | grep -v '^\.tavo\.names\.' | grep -E 'p\.c_|tavo-part|tavo-old|^\.tavo\.')
    [ -z "$left" ] || why="$why; round $round left behind: $left"
    round=$((round + 1))
done
check "two runs over one source at once each write their own output" "$([ -z "$why" ]; echo $?)" "$why"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
