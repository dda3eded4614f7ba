# The hand-coded derivatives of the libraries against tavo's, sourced by
# bench/reallibs. Each derivs_LIB PROJECT prints "compared agreeing
# central" (central: where the hand-coded derivative is off and a central
# difference agrees with tavo's), or
# nothing when the library carries none), and the details on stderr. A
# glue unit of bench/reallibs-glue, translated as the user's own code
# beside the library's test problems, hands the problems to deriv_main.c,
# which seeds one direction per input; the hand-coded derivatives are
# values the translation computes as the original does.

glue=$root/bench/reallibs-glue

# derivs_link PROJECT NAME DIR OBJECTS...: translate the glue NAME into DIR
# of the project, link it with the objects and the library archive
# (ad.a), run it; prints "compared agreeing central". main_flags holds
# the preprocessor options that name deriv_main.c's calls as the
# translation names them (a prefix).
main_flags=()
derivs_link() {
    p=$1 name=$2 dir=$3
    shift 3
    mapfile -t flags <"$p/flags.txt"
    cp "$glue/$name.c" "$p/$dir/$name.c" || return
    (cd "$p" && "$TAVO/bin/tavo" -s -t -d grad $MODE "${flags[@]}" "$dir/$name.c") >&2 || {
        echo "$name: tavo failed" >&2
        return
    }
    (cd "$p" && $CC -O0 -Dad_GRAD_MAX=32 -I. -I"$TAVO/include" "${flags[@]}" "${main_flags[@]}" -o "derivs-$name" \
        "$dir/$name.ad.c" "$@" "$glue/deriv_main.c" $([ -f "$p/ad_init.ad.c" ] && echo ad_init.ad.c) ad.a \
        -L"$TAVO/lib" -ltavo_runtime -ltavo_pdfun -ltavo_runmap -lm) >&2 || {
        echo "$name: does not compile or link" >&2
        return
    }
    (cd "$p" && "./derivs-$name") >"$p/derivs-$name.txt" 2>&1
    cat "$p/derivs-$name.txt" >&2
    sed -n 's/^compared \([0-9]*\) agree \([0-9]*\) central \([0-9]*\)$/\1 \2 \3/p' "$p/derivs-$name.txt"
}

# derivs_archive PROJECT: the library units whose output compiled, as
# objects with 32 directions, in PROJECT/ad.a.
derivs_archive() {
    p=$1
    mapfile -t flags <"$p/flags.txt"
    awk -F'|' '$3 == 1 { print $1 }' "$p/results.txt" | grep -v -x -F -f "$p/mains.txt" |
        grep -v -e '/test[^/]*\.c$' >"$p/archive.txt"
    mkdir -p "$p/objs"
    # shellcheck disable=SC2016
    xargs -a "$p/archive.txt" -P "$JOBS" -I{} sh -c 'cd "$0" && u=$1 && shift &&
        $CC -O0 -w -c -Dad_GRAD_MAX=32 -I. -I"$TAVO/include" "$@" -o "objs/$(echo "${u%.c}" | tr / _).o" "${u%.c}.ad.c"' \
        "$p" {} "${flags[@]}" >&2
    rm -f "$p/ad.a" && ar rcs "$p/ad.a" "$p"/objs/*.o
}

# derivs_originals PROJECT [PATTERN]: the units tavo refused, compiled as
# they are, added to PROJECT/ad.a; those that PATTERN (grep -E) matches
# are left out: their floating values would meet translated code.
derivs_originals() {
    p=$1
    mapfile -t flags <"$p/flags.txt"
    awk -F'|' '$2 == 0 { print $1 }' "$p/results.txt" | grep -v -E "${2:-^$}" | while read -r u; do
        (cd "$p" && $CC -O0 -w -c "${flags[@]}" -o "objs/orig_$(echo "${u%.c}" | tr / _).o" "$u") >&2
    done
    rm -f "$p/ad.a" && ar rcs "$p/ad.a" "$p"/objs/*.o
}

sum_pairs() { awk '{ c += $1; a += $2; d += $3 } END { if (NR) print c + 0, a + 0, d + 0 }'; }

derivs_gsl() {
    p=$1
    derivs_archive "$p"
    {
        derivs_link "$p" gsl_multimin multimin multimin/test_funcs.ad.c
        derivs_link "$p" gsl_multiroots multiroots multiroots/test_funcs.ad.c
        derivs_link "$p" gsl_multifit_nlinear multifit_nlinear
        derivs_link "$p" gsl_odeiv2 ode-initval2
    } | sum_pairs
}
derivs_cminpack() {
    p=$1
    derivs_archive "$p"
    {
        derivs_link "$p" cminpack_ssq examples
        derivs_link "$p" cminpack_vec examples
    } | sum_pairs
}
derivs_nlopt() { :; }
derivs_lbfgs() {
    p=$1
    derivs_archive "$p"
    derivs_link "$p" lbfgs_sample sample | sum_pairs
}
derivs_libxc() {
    p=$1
    derivs_archive "$p"
    # The library's tables of functionals name every functional's
    # description: those of the units tavo refused come from the units as
    # they are (no problem calls them).
    derivs_originals "$p"
    derivs_link "$p" libxc_functionals . | sum_pairs
}
derivs_cephes() { :; }
derivs_rmath() {
    p=$1
    derivs_archive "$p"
    derivs_link "$p" rmath_closed_forms src/nmath | sum_pairs
}
derivs_chipmunk() {
    p=$1
    derivs_archive "$p"
    derivs_link "$p" chipmunk_spring_pendulum src | sum_pairs
}
derivs_grace-cephes() {
    # The library's cephes.h declares frexp and ldexp itself: on the
    # per-file road each unit takes them for the program's own, and no
    # unit defines them, so the glue links the library as translated in
    # the one run (where AD_Init is in one of its units).
    p=$work/one/grace-cephes
    [ -d "$p" ] || p=$1
    derivs_archive "$p"
    # The units tavo refuses hold or read the library's constants (MACHEP,
    # PI, INFINITY, ...), which the project's tavo.init keeps inactive:
    # they are linked as they are (no problem calls their functions).
    derivs_originals "$p"
    # Every function of the translation bears the prefix.
    main_flags=(-DAD_Init=ad_AD_Init -DAD_Final=ad_AD_Final)
    for g in count name dims x0 eval; do main_flags+=("-Dglue_$g=ad_glue_$g"); done
    derivs_link "$p" cephes_closed_forms cephes | sum_pairs
    main_flags=()
}
derivs_ffmpeg-avutil() {
    p=$1
    derivs_archive "$p"
    # The units tavo refuses (memory, the processor's flags, logging, the
    # hashes, ...) are linked as they are: no floating value of a problem
    # passes through them. Not the transforms (refused under -p): without
    # them the glue does not link.
    derivs_originals "$p" '/tx_[a-z0-9]*\.c$'
    derivs_link "$p" avutil_closed_forms libavutil | sum_pairs
}
