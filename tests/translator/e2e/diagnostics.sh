#!/bin/sh
# What tavo tells the user about the code it translates: warnings that keep
# status 0 (their text, file and line, and no others), refusals (message,
# status 1, no output left), and the output of those runs compiling without
# a warning.
#
# Environment: TAVO and TAVO_ARCH (the tavo home, with bin/tavo and
# bin/fwdgrad); CC (default cc); KEEP=1 keeps the work directory.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../common.sh
. "$here/../common.sh"
need_programs "$TAVO_BIN" "$TAVO/bin/fwdgrad"
make_work diagnostics

ext=c
opts=
zero='its derivative is taken as zero; list it under INTRINSIC_FUNCTIONS, or under INACTIVE_FUNCTIONS to silence this'
norule='its derivative is taken as zero; tavo has no derivative rule for it: write it in C in the program, or list it under INACTIVE_FUNCTIONS to silence this'

# case_ NAME STATUS 'init file lines' 'expected lines' [REGEX]: f.c (written
# to $work/src.c by the caller) through tavo with the options in $opts
# (words without blanks); the status, and the lines that
# start with "Warning:" or name f.c must be exactly the expected ones (each
# line, in order). Status 0: the output compiles with -Wall -Wextra -Werror
# and matches no line of REGEX (grep -E); status 1: no output is left. With
# ext=cpp, f.cpp ($work/src.cpp) through tavo -C, compiled as C++17.
case_() {
    name=$1
    want=$2
    init=$3
    expect=$4
    forbid=$5
    d="$work/$name"
    mkdir -p "$d"
    cp "$work/src.$ext" "$d/f.$ext"
    lang=
    comp="$CC -std=gnu11"
    [ "$ext" = cpp ] && { lang=-C; comp="${CXX:-c++} -std=c++17"; }
    {
        printf '[GENERAL]\noxr_version = 10\n[MODULES]\nfwdgrad = deriv,1,fwdgrad\n'
        printf '[fwdgrad]\ngrad_max = 2\n[INTRINSIC_FUNCTIONS]\nsin\ncos\n'
        printf '%s\n' "$init"
    } >"$d/tavo.init"
    # shellcheck disable=SC2086
    (cd "$d" && "$TAVO_BIN" -s $lang $opts -d fwdgrad "f.$ext") >"$d/log" 2>&1
    status=$?
    why=
    [ $status -eq "$want" ] || why="status $status"
    got=$(grep -E "^Warning:|f\\.$ext" "$d/log")
    [ "$got" = "$expect" ] || why="$why; messages: $(printf '%s' "$got" | tr '\n' '|')"
    if [ "$want" -eq 0 ]; then
        if [ ! -f "$d/f.ad.$ext" ]; then
            why="$why; no f.ad.$ext"
        else
            $comp -Wall -Wextra -Werror -I"$d" -I"$TAVO/include" \
                -c -o "$d/f.o" "$d/f.ad.$ext" >"$d/cc.log" 2>&1 ||
                why="$why; the output does not compile: $(head -c 300 "$d/cc.log" | tr '\n' ' ')"
            [ -n "$forbid" ] && grep -Eq "$forbid" "$d/f.ad.$ext" && why="$why; the output holds $forbid"
        fi
    else
        [ -e "$d/f.ad.$ext" ] && why="$why; f.ad.$ext was written"
    fi
    if [ -z "$why" ]; then
        passed=$((passed + 1))
        echo "PASS $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name:$why"
    fi
}

# A math function that is not intrinsic: a warning for each call whose
# derivative would reach an active value (assignment, declaration, return,
# argument of a translated function, through arithmetic and ?:), none where
# it cannot (a condition, an int, an argument of another library function,
# no active argument, a discarded result).
cat >"$work/src.c" <<'EOC'
#include <math.h>
#include <stdio.h>
static double twice(double v) { return 2.0 * v; }
double F(double *x)
{
    double y = exp(x[0]), z = 0.0;
    int k = floor(x[1]);
    if (exp(x[1]) > 2.0) z = 1.0;
    z += 3.0 * (x[0] > 0.0 ? tgamma(x[1]) : 1.0);
    z += twice(log1p(x[0]));
    printf("%g %g\n", exp(x[0]), tgamma(1.0));
    exp(x[0]);
    y += sin(exp(x[1])) + k;
    return y + z + cbrt(x[0] * x[1]);
}
EOC
case_ untranslated_math 0 '' "Warning: f.c, line 6: the call of exp: $zero
Warning: f.c, line 9: the call of tgamma: $norule
Warning: f.c, line 10: the call of log1p: $zero
Warning: f.c, line 13: the call of exp: $zero
Warning: f.c, line 14: the call of cbrt: $zero"
case_ untranslated_math_silenced 0 '[INACTIVE_FUNCTIONS]
exp
tgamma
log1p
cbrt' ''

# A function listed under INTRINSIC_FUNCTIONS that the run-time library has
# no derivative rule for is refused where it is called, by name.
cat >"$work/src.c" <<'EOC'
#include <math.h>
double F(double *x)
{
    return lgamma(x[0]) + sin(x[0]);
}
EOC
case_ intrinsic_without_rule 1 'lgamma' 'f.c, line 4: the call of lgamma: lgamma is listed under INTRINSIC_FUNCTIONS, but the run-time library has no derivative rule for it; remove it from INTRINSIC_FUNCTIONS and write it in C in the program, or list it under INACTIVE_FUNCTIONS if its derivative is zero'

# A function that is not intrinsic used as a function value: passed as a
# function of the unit that gives its value, with the same warning; a
# comparator given to qsort stays as it is.
cat >"$work/src.c" <<'EOC'
#include <math.h>
#include <stdlib.h>
static double apply(double (*f)(double), double v) { return f(v); }
static int cmp(const void *a, const void *b) { return *(const double *)a < *(const double *)b; }
double F(double *x)
{
    double y[2] = {x[0], x[1]};
    qsort(y, 2, sizeof y[0], cmp);
    return apply(sin, y[0]) + apply(exp, x[1]);
}
EOC
case_ untranslated_function_value 0 '' "Warning: f.c, line 9: exp used as a function value: $zero"

# A pointer to active data in the variable part of a call, which library
# code reads or writes as plain numbers: sscanf's own, and a translated
# function's handed on as a va_list. Refused, whatever the mode.
cat >"$work/src.c" <<'EOC'
#include <stdio.h>
double F(double *x)
{
    double a = 0.0;
    float f = 0.0f;
    int n = sscanf("4.15 2.5", "%lf %f", &a, &f);
    return x[0] * a + x[1] * f + n;
}
EOC
scanf_args="f.c, line 6: argument 3 of sscanf points to active floating-point data in the variable part of the call, where library code reads or writes plain numbers: tavo cannot translate it"
for opts in '' -j -p '-b 1' '-m assoc -j'; do
    case_ "variadic_pointer$(echo "$opts" | tr -d ' ')" 1 '' "$scanf_args"
done
opts=
cat >"$work/src.c" <<'EOC'
#include <stdarg.h>
#include <stdio.h>
static int scan(const char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsscanf(s, fmt, ap);
    va_end(ap);
    return n;
}
double F(double *x)
{
    double a[2];
    scan("4.15", "%lf", a);
    return x[0] * a[0];
}
EOC
case_ variadic_pointer_translated 1 '' "f.c, line 15: argument 3 of scan points to active floating-point data in the variable part of the call, where library code reads or writes plain numbers: tavo cannot translate it"

# printf's %p prints the pointer and reads no data: it passes in every mode,
# with widths taking arguments before it and literals joined. A pointer to
# active data under a format tavo cannot read is still refused.
print_pointer() {
    cat >"$work/src.c" <<EOC
#include <stdio.h>
double F(double *x)
{
    char buf[64];
    const char *fmt = "%p";
    printf("%p %d\\n", x, 3);
    printf("%5.*f|%-*p" "%%s %p\\n", 2, x[0], 12, x, &x[1]);
    snprintf(buf, sizeof buf, "%p", (void *) &x[1]);
    $1;
    return x[0];
}
EOC
}
refused='floating-point data in the variable part of the call, where library code reads or writes plain numbers: tavo cannot translate it'
for opts in '' -j '-m assoc -j'; do
    o=$(echo "$opts" | tr -d ' ')
    print_pointer '(void) fmt'
    case_ "print_pointer$o" 0 '' ''
    print_pointer 'printf(fmt, x)'
    case_ "print_pointer_unread$o" 1 '' "f.c, line 9: argument 2 of printf points to active $refused"
done
opts=

# Attributes are judged where the compiler sees them: the constructor is
# written back and still runs before main, unused keeps the compiler quiet;
# a section attribute, which the output cannot keep, is refused at the line
# that uses its macro.
cat >"$work/src.c" <<'EOC'
static double scale = 1.0;
__attribute__((constructor)) static void setup(void) { scale = 3.0; }
static int helper(void) __attribute__((unused));
static int helper(void) { return 1; }
double F(double *x) { return scale * x[0]; }
EOC
case_ attributes 0 '' ""
cat >"$work/src.c" <<'EOC'
#define HOT __attribute__((section(".hot")))
double F(double *x);
HOT double k = 2.0;
double F(double *x) { return k * x[0]; }
EOC
case_ attribute_refused 1 '' "f.c:3:16: error: the attribute section cannot be stored in the program database
c2pdb: f.c_2.c: 1 error; no database written
The front end (c2pdb) refused f.c."

# The compiler's builtins (va_start's) keep their names under a prefix.
cat >"$work/src.c" <<'EOC'
#include <stdarg.h>
double total(int n, ...)
{
    va_list ap;
    double s = n;
    va_start(ap, n);
    va_end(ap);
    return s;
}
double F(double *x)
{
    return total(2, x[0]) * x[0];
}
EOC
case_ builtins_unprefixed 0 '[GENERAL]
prefix = p_' '' 'p___builtin|p_va_'

# C++ references bound to what canonicalization would replace by a copy
# (the object a conditional or ++a names), or to a value at file level, are
# refused; a conditional over objects that stay in place is kept.
ext=cpp
cat >"$work/src.cpp" <<'EOC'
double F(double *x)
{
    double a = x[0], b = x[1];
    double &r = x[0] > 0 ? a : b;
    r = 2 * r;
    return a + b;
}
EOC
case_ reference_to_conditional 1 '' 'f.cpp, line 4: the reference r is bound to an object that tavo cannot name in place; bind it to a variable'
cat >"$work/src.cpp" <<'EOC'
double F(double *x)
{
    double a = x[0];
    double &r = ++a;
    r = r * 2;
    return a;
}
EOC
case_ reference_to_increment 1 '' 'f.cpp, line 4: the reference r is bound to an object that tavo cannot name in place; bind it to a variable'
cat >"$work/src.cpp" <<'EOC'
const double &k = 2.0;
double F(double *x) { return k * x[0]; }
EOC
case_ file_reference_to_value 1 '' 'f.cpp, line 1: the reference k is bound to a value: tavo cannot bind it at file level'
cat >"$work/src.cpp" <<'EOC'
struct P { double v; };
double F(double *x)
{
    P a, b;
    int i = 1, j = 2;
    a.v = x[0];
    b.v = x[1];
    P &r = x[0] > 0 ? a : b;
    int &n = x[1] > 0 ? i : j;
    r.v = 2 * r.v;
    n = 3;
    return a.v + b.v + i;
}
EOC
case_ reference_to_conditional_kept 0 '' ''

# Derivatives kept in a map by the address of their values (-m assoc): a
# copy of an active value into another object leaves its derivative behind,
# so a parameter passed by value (unless -j passes it by reference) and a
# struct holding active values copied as a whole are refused.
assoc="under -m assoc"
ext=c
cat >"$work/src.c" <<'EOC'
static double scale(double v, double f) { return v * f; }
double F(double *x)
{
    return scale(x[0], x[1]);
}
EOC
opts="-m assoc"
case_ assoc_by_value 1 '' "f.c, line 1: the active parameter v of scale is passed by value, which $assoc leaves its derivative with the caller's object: translate with -j"
opts="-m assoc -j"
case_ assoc_by_reference 0 '' ''
# The unnamed parameters of pointers to functions are counted as written,
# whatever their function returns.
cat >"$work/src.c" <<'EOC'
typedef void (*vf)(int, double *);
typedef double (*df)(int, double);
double F(double *x)
{
    vf v = 0;
    df d = 0;
    (void)v;
    (void)d;
    return x[0];
}
EOC
opts="-m assoc"
case_ assoc_by_value_pointer 1 '' "f.c, line 2: the active parameter number 2 of df is passed by value, which $assoc leaves its derivative with the caller's object: translate with -j"
opts="-m assoc -j"
case_ assoc_by_reference_pointer 0 '' ''
# So are those of a function-pointer type spelled in a cast, which names
# no function.
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    void *p = 0;
    return p ? ((double (*)(int, double)) p)(1, x[0]) : x[0];
}
EOC
opts="-m assoc"
case_ assoc_by_value_cast 1 '' "f.c, line 4: the active parameter number 2 of a function-pointer type is passed by value, which $assoc leaves its derivative with the caller's object: translate with -j"
opts="-m assoc -j"
case_ assoc_by_reference_cast 0 '' ''
# A cast to a pointer to a function returning a pointer to a function with
# a floating result has no procedure form, as such a declaration has none.
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    void *p = 0;
    return p ? ((double (*(*)(int))(double)) p)(1)(x[0]) : x[0];
}
EOC
opts=
case_ cast_returning_function_pointer 1 '' "f.c, line 4: cannot convert a function-pointer type: a function returning a pointer to a function with a floating-point result is not supported"
opts="-m assoc -j"
# The derivative of a variable is asked for before its first assignment:
# its output compiles without a warning, in C and in C++.
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double c = 0.0, r;
    r = x[1] * (c = x[0], c * x[1]);
    return r;
}
EOC
cp "$work/src.c" "$work/src.cpp"
for opts in '-m assoc' '-m assoc -j'; do
    case_ "assoc_fresh_variable$(echo "$opts" | tr -d ' ')" 0 '' ''
    ext=cpp
    case_ "assoc_fresh_variable_cxx$(echo "$opts" | tr -d ' ')" 0 '' ''
    ext=c
done
cat >"$work/src.c" <<'EOC'
struct P { int n; struct { double a[2]; } in; };
double F(double *x)
{
    struct P p = {1, {{x[0], x[1]}}}, q;
    q = p;
    return q.in.a[0] * p.in.a[1];
}
EOC
opts="-m assoc"
case_ assoc_struct_copy 1 '' "f.c, line 5: an assignment or initialization of a struct or union holding active values: $assoc its derivatives would stay with the original object"
cat >"$work/src.c" <<'EOC'
union U { int n; double d; };
static union U make(const double *x)
{
    union U u;
    u.d = x[0] * x[1];
    return u;
}
double F(double *x)
{
    union U v;
    v.d = make(x).d;
    return v.d;
}
EOC
case_ assoc_union_return 1 '' "f.c, line 6: a return of a struct or union holding active values: $assoc its derivatives would stay with the original object"
# A member of a conditional is that of the object the condition selects,
# found by its address: refused where an operand is a value, which has none
# (make is another unit's, and a comma gives a value in C).
cat >"$work/src.c" <<'EOC'
struct P { double v; };
struct P make(const double *x);
double F(double *x)
{
    struct P p, q;
    int k = 0;
    p.v = x[0];
    q.v = x[1];
    double s = (x[0] > 0 ? p : q).v;
    return s + (x[1] > 0 ? p : (k++, q)).v + (x[1] > 1 ? make(x) : q).v;
}
EOC
for opts in '-m assoc' '-m assoc -j'; do
    case_ "assoc_conditional_value$(echo "$opts" | tr -d ' ')" 1 '' "f.c, line 10: a member of a conditional expression whose operands are not all objects: $assoc its derivative has no address; write the member in each operand, k ? p.v : q.v"
done
# Every active temporary has its address taken under -m assoc, and an
# optimizing compiler's alias analysis on thousands of them runs for hours:
# past 2,000 in one function (one a statement here) the function is refused,
# in that mode only.
long_function() {
    awk -v n="$1" 'BEGIN {
        print "#include <math.h>\ndouble F(double x)\n{\n    double y = x;"
        for (i = 0; i < n; i++) print "    y = sin(y) * x;"
        print "    return y;\n}"
    }' >"$work/src.c"
}
long_function 2000
opts="-m assoc -j"
case_ assoc_temporaries_at_limit 0 '' ''
long_function 2001
case_ assoc_temporaries_over_limit 1 '' "f.c, line 2: the function F needs 2001 active temporaries, and $assoc each has its address taken as a key of the map: more than 2000 can keep an optimizing compiler's alias analysis running for hours. Split the function, or translate it without -m assoc"
opts=
case_ temporaries_without_assoc 0 '' ''
# A library function given a pointer to active data to write, move or sort
# leaves the derivatives behind: refused; reading through a pointer to const
# (memcpy's source, fwrite) and free pass. A structure passed by value is a
# copy as well, also under -j.
cat >"$work/src.c" <<'EOC'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int cmp(const void *a, const void *b) { return *(const double *)a < *(const double *)b; }
double F(double *x)
{
    double a[2] = {x[0], x[1]}, *h = malloc(2 * sizeof *h);
    int n[2];
    memcpy(n, a, sizeof n);
    fwrite(a, sizeof a[0], 2, stderr);
    free(h);
    memmove(a, a + 1, sizeof a[0]);
    qsort(a, 2, sizeof a[0], cmp);
    return a[0] + n[0];
}
EOC
opts="-m assoc"
case_ assoc_library_writes 1 '' "f.c, line 12: argument 1 of memmove points to active data: $assoc its derivatives stay at their addresses, where the library function does not write them"
sed -i 's/^    memmove/    \/\/ memmove/' "$work/src.c"
case_ assoc_library_sorts 1 '' "f.c, line 13: argument 1 of qsort points to active data: $assoc its derivatives stay at their addresses, where the library function does not write them"
sed -i 's/^    qsort.*/    (void)cmp;/' "$work/src.c"
case_ assoc_library_reads 0 '' ''
cat >"$work/src.c" <<'EOC'
struct P { double v[2]; };
static double sum(struct P p) { return p.v[0] + p.v[1]; }
double F(double *x)
{
    struct P p;
    p.v[0] = x[0];
    p.v[1] = x[1];
    return sum(p);
}
EOC
opts="-m assoc -j"
case_ assoc_struct_by_value 1 '' "f.c, line 2: the active parameter p of sum is passed by value, which $assoc leaves its derivatives with the caller's object: pass a pointer to it"
ext=cpp
cat >"$work/src.cpp" <<'EOC'
struct P {
    double x;
    double y;
};
double F(double *x)
{
    P a;
    a.x = x[0];
    a.y = x[1];
    P b = a;
    return b.x * b.y;
}
EOC
case_ assoc_object_copy 1 '' "f.cpp, line 10: an initialization of a struct or union holding active values: $assoc its derivatives would stay with the original object"
# An object built in a return may be built at another address and copied
# (returned in registers): refused as a return of a named one is.
cat >"$work/src.cpp" <<'EOC'
class V {
public:
    V(double a) : a_(a) {}
    V twice() const { return V(2.0 * a_); }
    double get() const { return a_; }

private:
    double a_;
};
double F(double *x)
{
    V v(x[0]);
    V w = v.twice();
    return w.get();
}
EOC
case_ assoc_object_built_in_return 1 '' "f.cpp, line 4: a return of a struct or union holding active values: $assoc its derivatives would stay with the original object"
ext=c
opts=

# A prefixed name that another name of the program has: refused with
# both. (A file-level name that begins with the prefix gets it too, so two
# file-level variables never meet.)
cat >"$work/src.c" <<'EOC'
double k = 2.0;
double F(double *x)
{
    double ad_k = x[0];
    return ad_k * k;
}
EOC
case_ prefixed_meets_local 1 '[GENERAL]
var_prefix = ad_' 'f.c, line 1: the variable k is written ad_k under the configured prefix, which is the name of the variable ad_k (f.c, line 4): the output would make them one; rename one of them'
cat >"$work/src.c" <<'EOC'
static double k;
double p_k(double v) { return v; }
double F(double *x) { k = x[0]; return p_k(k); }
EOC
case_ prefixed_meets_function 1 '[GENERAL]
var_prefix = p_
[NO_PREFIX_FUNCTIONS]
p_k' 'f.c, line 1: the variable k is written p_k under the configured prefix, which is the name of the function p_k (f.c, line 2): the output would make them one; rename one of them'

# A prefixed name that a system header declares names that header, not a
# line of the preprocessed text.
cat >"$work/src.c" <<'EOC'
#include <stddef.h>
typedef unsigned long ize_t;
double F(double *x) { ize_t n = 2; return x[0] * n; }
EOC
case_ prefixed_meets_system_type 1 '[GENERAL]
type_prefix = s' 'f.c, line 2: the type name ize_t is written size_t under the configured prefix, which is the name of the type name size_t of a system header: the output would make them one; rename it'

# A prefixed name that a macro of the unit or of ad_deriv.h has, or that a
# system header ad_deriv.h includes declares (math.h's sin, though the
# unit includes no math.h): refused with the user's line, in every mode.
cat >"$work/src.c" <<'EOC'
#include <errno.h>
double E = 2.0;
static double no(double v) { return v + errno; }
static double in(double v) { return v * E; }
double F(double *x) { return no(x[0]) * in(x[1]); }
EOC
taken='the output would take it for that; rename it'
for opts in '' -j -p '-b 1' '-m assoc -j'; do
    m=$(echo "$opts" | tr -d ' ')
    case_ "prefixed_macro$m" 1 '[GENERAL]
var_prefix = M_' "f.c, line 2: the variable E is written M_E under the configured prefix, a name that ad_deriv.h or a header it includes defines as a macro: $taken"
    case_ "prefixed_unit_macro$m" 1 '[GENERAL]
prefix = err' "f.c, line 3: the function no is written errno under the configured prefix, a name that the unit defines as a macro (in a header it includes, or the preprocessor's own): $taken"
    case_ "prefixed_header_function$m" 1 '[GENERAL]
prefix = s' "f.c, line 4: the function in is written sin under the configured prefix, a name that a system header that ad_deriv.h includes declares: $taken"
done
opts=
# A preprocessor that does not know the option the header's names are
# first asked with: they are asked again without it, its complaint is not
# shown, and the name is still refused.
printf '#!/bin/sh\nfor a; do case $a in -ftrack-macro-expansion=*) echo "no such option: $a" >&2; exit 1 ;; esac; done\nexec %s -E "$@"\n' "$CC" >"$work/plain-cpp"
chmod +x "$work/plain-cpp"
case_ prefixed_header_function_plain_cpp 1 "[GENERAL]
prefix = s
[SYSTEM]
cpp = \"$work/plain-cpp\"" "f.c, line 4: the function in is written sin under the configured prefix, a name that a system header that ad_deriv.h includes declares: $taken"
if grep -q 'no such option' "$work/prefixed_header_function_plain_cpp/log"; then
    failed=$((failed + 1))
    echo "FAIL prefixed_header_function_plain_cpp: the preprocessor's complaint was shown"
fi

# A name of the program that is a name of tavo's run-time (a macro or a
# declaration of ad_deriv.h and the headers of the home) is refused: the
# output would not compile, or would call the run-time's function.
for n in DERIV_val DERIV_TYPE ad_GRAD_MAX ad_grad_copy AD_FUNC_ENTER _FLOAT_INITIALIZER_ ad_grad_axpy_2; do
    printf 'static double %s(double v) { return v; }\ndouble F(double *x) { return %s(x[0]); }\n' "$n" "$n" >"$work/src.c"
    case $n in
    DERIV_TYPE | ad_grad_copy | ad_grad_axpy_2) why="ad_deriv.h declares for tavo's run-time" ;;
    *) why='ad_deriv.h or a header it includes defines as a macro' ;;
    esac
    case_ "runtime_name_$n" 1 '' "f.c, line 1: the function $n has a name that $why: $taken"
done
printf 'double ad_grad_zero = 1.0;\ndouble F(double *x) { return ad_grad_zero * x[0]; }\n' >"$work/src.c"
for opts in -j -p '-b 1' '-m assoc -j'; do
    case_ "runtime_name$(echo "$opts" | tr -d ' ')" 1 '' "f.c, line 1: the variable ad_grad_zero has a name that ad_deriv.h declares for tavo's run-time: $taken"
done
opts=
ext=cpp
printf 'static double AD_VAR_INIT(double v) { return v; }\ndouble F(double *x) { return AD_VAR_INIT(x[0]); }\n' >"$work/src.cpp"
case_ runtime_name_cxx 1 '' "f.cpp, line 1: the function AD_VAR_INIT has a name that ad_deriv.h or a header it includes defines as a macro: $taken"
ext=c

# The header's names are kept in the working directory for the runs after
# (.tavo.names.*, written by a run that succeeds): a later run there does
# not preprocess the header again and refuses the same name; a damaged file
# is not taken, nor one kept under other preprocessor options.
printf '#!/bin/sh\nfor a; do [ "$a" = -dD ] && echo dD >>"%s/kept-cpp.log"; done\nexec %s -E "$@"\n' "$work" "$CC" \
    >"$work/kept-cpp"
chmod +x "$work/kept-cpp"
kept_init="[SYSTEM]
cpp = \"$work/kept-cpp\""
# kept LABEL RUNS STATUS 'expected lines': case_ kept_names, the header
# preprocessed RUNS times.
kept() {
    : >"$work/kept-cpp.log"
    rm -f "$work/kept_names/f.ad.c"
    case_ kept_names "$3" "$kept_init" "$4"
    n=$(wc -l <"$work/kept-cpp.log")
    if [ "$n" -ne "$2" ]; then
        failed=$((failed + 1))
        echo "FAIL kept_names ($1): the header was preprocessed $n times, not $2"
    fi
}
printf 'double F(double *x) { return x[0] * x[0]; }\n' >"$work/src.c"
kept first 1 0 ''
kept again 0 0 ''
printf 'static double DERIV_val(double v) { return v; }\ndouble F(double *x) { return DERIV_val(x[0]); }\n' \
    >"$work/src.c"
defined='ad_deriv.h or a header it includes defines as a macro'
kept "kept, a refusal" 0 1 "f.c, line 1: the function DERIV_val has a name that $defined: $taken"
for f in "$work"/kept_names/.tavo.names.*; do printf 'x\n' >>"$f"; done
kept damaged 1 1 "f.c, line 1: the function DERIV_val has a name that $defined: $taken"
opts=-DK=1
kept "another macro" 1 1 "f.c, line 1: the function DERIV_val has a name that $defined: $taken"
opts=

# A preprocessor entry that exits 0 and writes nothing is refused, rather
# than translating an empty file (a compiler without -E is refused before it
# runs: first_contact.sh).
cat >"$work/src.c" <<'EOC'
double F(double *x) { return x[0] * x[0]; }
int main(void) { return 0; }
EOC
case_ cpp_writes_nothing 1 '[SYSTEM]
cpp = true' 'The C preprocessor wrote nothing for f.c: check the preprocessor command of the init file ("true"); a value with blanks is written in double quotes.'

# A structure with a const member keeps its initializer list, where a
# floating value would pass without its derivative: refused.
cat >"$work/src.c" <<'EOC'
struct cv { double *const p; double w; };
double F(double *x)
{
    struct cv c = {x, x[1]};
    return c.p[0] * c.w;
}
EOC
case_ const_member_list 1 '' "f.c, line 4: the initializer list of an object with a const member gives the floating member w a value that tavo must assign to differentiate it: give it a constant there and assign it after the declaration"
# The const member itself given such a value cannot be assigned after.
cat >"$work/src.c" <<'EOC'
struct cd { int n; struct { const double a; double b; } in; };
double F(double *x)
{
    struct cd c = {1, {x[0] * 2.0, 1.0}};
    return c.in.a * x[1] + c.in.b;
}
EOC
case_ const_member_value 1 '' "f.c, line 4: the const member a is given a floating value in an initializer list: tavo must assign it to differentiate it, which a const object cannot take; declare the member without const, or give it a constant"

# Initializers the program database cannot hold, refused by the front end
# with what they are: elements of a static structure's flexible array
# member (a compiler extension), in order or designated, and a designator
# into a member that a string initializes as a whole.
cat >"$work/src.c" <<'EOC'
struct fl { int n; double v[]; };
static struct fl f = {2, {1.0, 2.0}};
double F(double *x) { return f.v[0] * x[0]; }
EOC
case_ flexible_member_elements 1 '' "f.c:2:26: error: elements given to the flexible array member v cannot be stored in the program database
c2pdb: f.c_2.c: 1 error; no database written
The front end (c2pdb) refused f.c."
cat >"$work/src.c" <<'EOC'
struct fl { int n; double v[]; };
static struct fl f = {.n = 2, .v = {1.0, 2.0}};
double F(double *x) { return f.v[0] * x[0]; }
EOC
case_ flexible_member_designated 1 '' "f.c:2:31: error: elements given to the flexible array member v cannot be stored in the program database
c2pdb: f.c_2.c: 1 error; no database written
The front end (c2pdb) refused f.c."
cat >"$work/src.c" <<'EOC'
struct nm { char name[8]; double w; };
double F(double *x)
{
    struct nm n = {.name = "abcde", .name[1] = 'X', .w = 2.0};
    return n.w * x[0] + n.name[1];
}
EOC
case_ designator_into_string 1 '' "f.c:4:42: warning: initializer partially overrides prior initialization of this subobject
f.c:4:37: error: a designator into the member name, which an earlier element initializes as a whole (a string, a structure value), cannot be stored in the program database
c2pdb: f.c_2.c: 1 error; no database written
The front end (c2pdb) refused f.c."

# A pointer given nothing but a table under INACTIVE_VARIABLES points to
# plain values, as the table does (the e2e program inactive_table_pointers).
# Refused where plain and active data would meet in one pointer: a local
# given both, or whose address is taken; a parameter, member, result or
# call through a pointer that takes active data given the table; a pointer
# to an inactive type given active data.
cat >"$work/src.c" <<'EOC'
typedef double InactiveDouble;
static const double tab[3] = {2.0, 3.0, 5.0};
struct S { int n; const double *w; };
static double g(const double *v) { return v[0] * v[0]; }
static const double *pick(int i)
{
#if CASE == 6
    return tab + i;
#else
    (void)i;
    return 0;
#endif
}
double F(double *x)
{
    const double *p = &tab[1];
    struct S s = {1, x};
#if CASE == 1
    if (x[0] > 0) p = x;
#elif CASE == 2
    const double **pp = &p;
    s.w = *pp;
#elif CASE == 3
    s.n = g(p) > 1.0;
#elif CASE == 4
    struct S t = {3, tab};
    s = t;
#elif CASE == 5
    s.w = p + 1;
#elif CASE == 7
    double (*fp)(const double *) = g;
    s.n = fp(tab) > 1.0;
#elif CASE == 8
    const InactiveDouble *q = x;
    p = q;
#endif
    return p[0] * x[1] + s.w[0] + g(x) + (pick(0) != 0);
}
EOC
listed='tab, listed under INACTIVE_VARIABLES'
takes="is given plain data here ($listed): the translation would read plain numbers as active values; give it an active copy, or declare what it points to with an inactive type name (INACTIVE_TYPES)"
while IFS='|' read -r name c want text; do
    case_ "inactive_pointer_$name" "$want" "[INACTIVE_VARIABLES]
tab
[DEFINES]
CASE = $c" "$text"
done <<EOT
plain_only|0|0|
mixed|1|1|f.c, line 16: the pointer p is given plain data here ($listed) and active floating-point data at f.c, line 19: one pointer of the translation points to plain values or to active ones, not to both
address_taken|2|1|f.c, line 16: the pointer p is given plain data here ($listed) and its address is taken, through which it may be given active data: tavo cannot tell what it points to
argument|3|1|f.c, line 24: argument 1 of g points to active floating-point data, and $takes
member_list|4|1|f.c, line 26: t.w points to active floating-point data, and $takes
member_assigned|5|1|f.c, line 29: the member w points to active floating-point data, and $takes
result|6|1|f.c, line 8: the result of pick points to active floating-point data, and $takes
call_through_pointer|7|1|f.c, line 32: argument 1 of a call through a pointer is given plain data here ($listed), where tavo cannot tell that plain data are taken
active_into_plain|8|1|f.c, line 34: q points to plain floating-point data, and is given active data here: the translation would read active values as plain numbers
EOT

# A cast between pointers to plain and to active floating data would read
# the one as the other: refused both ways, through another cast too, at
# file level too. A cast that keeps the activity passes (written with the
# inactive type name), as does a void * whose data one unit cannot tell.
toplain="a cast of a pointer to active floating-point data to a pointer to plain floating-point data (of an inactive type name): the translation would read active values as plain numbers; copy the values into plain data"
toactive="to a pointer to active floating-point data: the translation would read plain numbers as active values; drop the cast: a local pointer given the data points to plain values"
while IFS='|' read -r name expr want text; do
    cat >"$work/src.c" <<EOC
typedef double InactiveDouble;
typedef double coef_t;
static const double tab[3] = {2.0, 3.0, 5.0};
static coef_t ctab[3] = {2.0, 3.0, 5.0};
static double g(const coef_t *c, const double *v) { return c[0] * v[0]; }
double D[2] = {1.0, 2.0};
static const double *w = D;
double F(double *x)
{
    void *v = x;
    double a = g(ctab, x) + tab[0] * w[0] + *(double *)v;
    a += $expr;
    return a * x[1];
}
EOC
    case_ "inactive_cast_$name" "$want" "[INACTIVE_VARIABLES]
tab
[INACTIVE_TYPES]
coef_t" "$text"
done <<EOT
inactive_double|((const InactiveDouble *)x)[0]|1|f.c, line 12: $toplain
inactive_type|g((const coef_t *)x, x)|1|f.c, line 12: $toplain
through_void|((const coef_t *)(const void *)x)[1]|1|f.c, line 12: $toplain
type_to_active|((double *)ctab)[1]|1|f.c, line 12: a cast of a pointer to plain floating-point data (ctab, of an inactive type) $toactive
listed_to_active|((const double *)tab)[2]|1|f.c, line 12: a cast of a pointer to plain floating-point data (tab, listed under INACTIVE_VARIABLES) $toactive
same_activity|((const double *)x)[1]|0|
plain_to_plain|((const InactiveDouble *)ctab)[2] * *(const coef_t *)tab|0|
void_storage|((const double *)v)[0]|0|
EOT
sed -i 's|^static const double \*w = D;|static const coef_t *w = (const coef_t *)D;|' "$work/src.c"
sed -i 's|^    a += .*;|    a += 0;|' "$work/src.c"
case_ inactive_cast_file_level 1 "[INACTIVE_TYPES]
coef_t" "f.c, line 7: $toplain"

# Under -p a variable that a goto can jump over is declared ahead of its
# block's statements: refused where it would hide a variable of its name
# read before it. An array's initializer list is assigned after its
# creation: refused where it cannot be (an extent not written as a number,
# more than 4096 numbers).
opts=-p
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double t = x[0];
    {
        double s = t;
        if (s > 1.0) goto out;
        double t = s * 2.0;
        s = t;
    out:
        x[1] = s;
    }
    return t;
}
EOC
case_ p_jumped_hides 1 '' "f.c, line 7: under -p a goto or case label can jump over the declaration of the active variable t, which is then declared ahead of its block's statements, where it would hide the variable of its name read before it: rename it"
array_refused="the values of the array a are assigned once its derivatives are created, and its initializer list cannot be: an extent not written as a number, an element that is not a number or more than 4096 numbers; assign its elements in a loop"
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double a[5000] = {0};
    a[1] = x[0];
    return a[1] + a[4999];
}
EOC
case_ p_array_list_long 1 '' "f.c, line 3: under -p $array_refused"
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double a[2][1 + 1] = {{x[0]}, {1.0}};
    return a[0][0] + a[1][1];
}
EOC
case_ p_array_list_extent 1 '' "f.c, line 3: under -p $array_refused"
# Static storage too: the init function assigns the list after creating
# the array, and a static local must move to file level for that.
cat >"$work/src.c" <<'EOC'
double a[5000] = {1.0};
double F(double *x) { a[1] = x[0]; return a[1] + a[0]; }
EOC
case_ p_array_list_file_level 1 '' "f.c, line 1: under -p $array_refused"
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    enum { N = 2 } e = N;
    static double s = N * 0.5;
    s = s + x[0] * e;
    return s;
}
EOC
case_ p_static_local_unmoved 1 '' "f.c, line 4: under -p the static local s must move to file level, where its derivative object is made once, and tavo cannot move it (an enum of the function that declares variables too, or a function inside another element than a class or linkage block)"
# A goto into a block past an active variable's declaration: the variable
# would be released without having been created.
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double s = x[0];
    if (s > 1.0)
        goto in;
    {
        double t = s * 2.0;
        s = t;
    in:
        s += x[1];
    }
    return s;
}
EOC
case_ p_goto_into_block 1 '' 'f.c, line 5: under -p the goto to in enters a block past the declaration of an active variable, which would be released without having been created: move the label or the declaration'
# A #define in a body of the name of an active variable in scope: the
# call that releases the variable where its scope ends would name the
# macro. Undefined before the scope ends, or defined once it has ended, the
# name is free.
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    double u = x[0] * x[1];
    double w = u * 2.0;
#define u w
    x[1] = u;
    return u;
#undef u
}
EOC
case_ p_define_names_active 1 '' "f.c, line 5: under -p the #define of u names an active variable in scope, whose derivative is released after the #define by a call that names it: rename the macro or the variable, or #undef u before the variable's scope ends"
cat >"$work/src.c" <<'EOC'
double F(double *x)
{
    {
        double v = x[0] * x[1];
        x[1] = v;
    }
#define v w
    double w = x[1] * 2.0;
    double u = w;
#define u w
    x[0] = u + v;
#undef u
    return u;
}
EOC
case_ p_define_undefined 0 '' ''
opts=

# A macro that names itself, directly or through another macro of the
# user's, stays in its own expansion: written ahead of the expanded code,
# its #define would expand that name again, in the output only. Refused at
# the #define where the output names it past the #define (a function-like
# one only before '('); not named there, an ordinary macro, or one that
# expands to just what it replaces (#define f(v) f(v), on a call that
# tavo writes with the arguments it had), it passes.
self='names itself: the output, written with its expansion, would expand it again; give the macro a name of its own'
selfcase() {
    cat >"$work/src.c"
    for opts in '' -j '-b 1'; do case_ "$1$(echo "$opts" | tr -d ' ')" "$2" '' "$3"; done
    opts=
}
selfcase self_macro_body 1 "f.c, line 4: the macro n $self" <<'EOC'
double F(double *x)
{
    int n = 2;
#define n (n + 1)
    return x[0] * n;
}
EOC
selfcase self_macro_chain 1 "f.c, line 4: the macro a $self" <<'EOC'
double F(double *x)
{
    int a = 1;
#define a (b + 1)
#define b (a * 2)
    return x[0] * a;
}
EOC
selfcase self_macro_function 1 "f.c, line 2: the macro sq $self" <<'EOC'
static double sq(double v) { return v * v; }
#define sq(v) sq((v) + 1.0)
double F(double *x) { return sq(x[0]); }
EOC
# Under -u the header's #define stands in its own output, which the
# unit's include line brings in.
mkdir -p "$work/self_macro_header"
printf 'double sq(double v);\n#define sq(v) sq((v) + 1.0)\n' >"$work/self_macro_header/lib.h"
printf '#include "lib.h"\ndouble F(double *x) { return sq(x[0]); }\n' >"$work/src.c"
opts=-u
case_ self_macro_header 1 '' ''
# (case_ compares only the lines that name f.c.)
if ! grep -qxF "lib.h, line 2: the macro sq $self" "$work/self_macro_header/log"; then
    failed=$((failed + 1))
    echo "FAIL self_macro_header: not refused at lib.h, line 2"
fi
opts=
selfcase self_macro_unused 0 '' <<'EOC'
static double sq(double v) { return v * v; }
double F(double *x)
{
    int n = 2;
    double y = sq(x[0]) * n;
#define n (n + 1)
    return y;
}
#define sq(v) sq((v) + 1.0)
double (*keep)(double) = sq;
EOC
selfcase ordinary_macro_used 0 '' <<'EOC'
#define K 3.0
#define twice(v) (2.0 * (v))
static int odd(int i, int j) { return (i + j) % 2; }
#define odd(i, j) odd(i, j)
#define y w
#define w y
double F(double *x)
{
    double y = twice(x[0]) * odd((1), 2);
#define n (n + 1)
#undef n
    int n = 2;
    return K * y * n;
}
EOC

# A function of the program under a name of the C library's is the
# program's own: translated under a prefix, with no warning of a zero
# derivative (cbrt too, which the init file lists as intrinsic); without a
# prefix its translation would contradict math.h's declaration, refused at
# its definition in every mode (j0, y0, gamma also when the unit does not
# include math.h).
own='is the program'"'"'s own, and math.h (or another system header that ad_deriv.h includes) declares a function of that name'
cat >"$work/src.c" <<'EOC'
#include <math.h>

double erf(double x) { return x * (1.1283791670955126 - 0.37612638903183754 * x * x); }
double cbrt(double a)
{
    double y = 1.0;
    for (int k = 0; k < 40; k++) y = (2.0 * y + a / (y * y)) / 3.0;
    return y;
}
double F(double *x) { return erf(x[0]) * cbrt(x[1]); }
EOC
for opts in '' -j -p '-b 1' '-m assoc -j'; do
    case_ "own_prefixed$(echo "$opts" | tr -d ' ')" 0 '[GENERAL]
prefix = ad_
[INTRINSIC_FUNCTIONS]
cbrt' '' '[^_]erf\(|[^_]cbrt\('
done
sed -i '/^double cbrt/,/^}/d; s/cbrt(x\[1\])/x[1]/' "$work/src.c"
for opts in '' -j -p '-b 1' '-m assoc -j'; do
    case_ "own_erf$(echo "$opts" | tr -d ' ')" 1 '' "f.c, line 3: the function erf $own: the translation's erf would not agree with that declaration; set prefix under [GENERAL], so that the translation is named apart"
done
opts=
for f in j0 j1 y0 y1 gamma; do
    printf 'double %s(double x) { return 1.0 - 0.25 * x * x; }\ndouble F(double *x) { return %s(x[0]); }\n' "$f" "$f" >"$work/src.c"
    case_ "own_$f" 1 '' "f.c, line 1: the function $f $own: the translation's $f would not agree with that declaration; set prefix under [GENERAL], so that the translation is named apart"
done
printf 'double jn(int n, double x) { return n * x; }\ndouble F(double *x) { return jn(2, x[0]); }\n' >"$work/src.c"
case_ own_jn 1 '' "f.c, line 1: the function jn $own: the translation's jn would not agree with that declaration; set prefix under [GENERAL], so that the translation is named apart"

# A file-level variable under such a name cannot keep it either, in a unit
# without math.h too, static or not, active or not: refused at its
# declaration, and under var_prefix the output compiles. A local of the
# name hides the library's, as in the original.
ownvar='has a name that math.h (or another system header that ad_deriv.h includes) declares, and the output includes ad_deriv.h: its declaration would not agree with that one; set var_prefix under [GENERAL], so that the translation is named apart, or rename it'
for v in 'gamma:double gamma = 0.5;' 'y1:static double y1;' 'j0:int j0 = 2;'; do
    printf '%s\ndouble F(double *x)\n{\n    return %s * x[0];\n}\n' "${v#*:}" "${v%%:*}" >"$work/src.c"
    case_ "own_var_${v%%:*}" 1 '' "f.c, line 1: the variable ${v%%:*} $ownvar"
    case_ "own_var_prefixed_${v%%:*}" 0 '[GENERAL]
var_prefix = ad_' ''
done
printf 'double F(double *x)\n{\n    double y1 = x[0], gamma = 2.0;\n    return y1 * gamma;\n}\n' >"$work/src.c"
case_ own_var_local 0 '' ''

# A library function that the program declares itself and no unit defines
# is the library's, called by its name under a prefix too. Under -t the
# defining unit would be another one: with a prefix an intrinsic gets a weak
# ad_NAME calling the library's (declared_libm_units runs it), but round,
# which this init file does not list, is the program's ad_round, with no
# fallback that would keep an archive's definition out of the link; without
# a prefix the math function is the library's (a unit defining it is
# refused), as one that only math.h declares. Another library name the
# program declares itself without a prefix is its own.
cat >"$work/src.c" <<'EOC'
double round(double);
double F(double *x)
{
    return round(x[0]) * x[1];
}
EOC
zero_round="Warning: f.c, line 4: the call of round: $zero"
case_ declared_round_prefixed 0 '[GENERAL]
prefix = ad_' "$zero_round" 'ad_round'
opts=-t
case_ declared_round_per_unit 0 '' "$zero_round" '^AD_WEAK_DEFINITION'
case_ declared_round_per_unit_prefixed 0 '[GENERAL]
prefix = ad_' '' '^AD_WEAK_DEFINITION'
sed -i 's/^double round(double);/double j0(double);/; s/round(x/j0(x/' "$work/src.c"
case_ declared_j0_per_unit 1 '' "f.c, line 1: the function j0 $own: the translation's j0 would not agree with that declaration; set prefix under [GENERAL], so that the translation is named apart (under -t a function that the program declares itself, other than one of the C math library's, is taken for its own: declare a library function through its system header)"
sed -i 's/^double j0(double);/#include <math.h>/; s/j0(x/round(x/' "$work/src.c"
case_ math_h_round_per_unit 0 '' "$zero_round"
opts=

# sincos into active variables: what it does with them, and what to write.
cat >"$work/src.c" <<'EOC'
#define _GNU_SOURCE
#include <math.h>
double F(double *x)
{
    double s, c;
    sincos(x[0], &s, &c);
    return s * c;
}
EOC
case_ sincos_writes 1 '' "f.c, line 6: argument 2 of sincos points to active floating-point data, which sincos writes (and may read) as plain numbers through that pointer: tavo does not translate it; compute the two results with sin and cos"

# Integer data seen through a pointer to active floating data would be read
# as objects of the active type: refused in every form of the cast (through
# another cast too). A void * (malloc, generic code), characters (the bytes
# of other objects), floating data and a structure pass.
pun="a cast of a pointer to integer data to a pointer to active floating-point data: tavo cannot translate it, since the data are not objects of the active type; declare the data with their floating type"
while IFS='|' read -r name want cast; do
    cat >"$work/src.c" <<EOC
enum e { E0, E1 };
unsigned short T[8] = {0, 0, 0, 0x3ff0, 0, 0, 0, 0x4000};
char C[16];
enum e E[4];
_Bool B[16];
long L[2];
double D[2] = {1.0, 2.0};
void *V = D;
struct s { double v[2]; } S = {{1.0, 2.0}};
double F(double x)
{
    double *d = $cast;
    return d[1] * x;
}
EOC
    expect=
    [ "$want" -eq 1 ] && expect="f.c, line 12: $pun"
    case_ "pun_$name" "$want" '' "$expect"
done <<'EOT'
short|1|(double *)T
through_void|1|(double *)(void *)T
char|0|(double *)C
enum_const|1|(double *)(const float *)&E[0]
bool|1|(double *)B
long|1|(double *)L
void|0|(double *)V
floating|0|(double *)(void *)D
struct|0|(double *)&S
EOT
# A constant initializer, kept as written at file level and in a static,
# is judged the same.
for where in file static; do
    g= h= line=2
    if [ "$where" = file ]; then g='double *g = (double *)T;'; else h='static double *g = (double *)T;' line=5; fi
    cat >"$work/src.c" <<EOC
unsigned short T[8] = {0, 0, 0, 0x3ff0, 0, 0, 0, 0x4000};
$g
double F(double x)
{
    $h
    return g[1] * x;
}
EOC
    case_ "pun_init_$where" 1 '' "f.c, line $line: $pun"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
