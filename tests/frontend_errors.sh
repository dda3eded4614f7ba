#!/bin/sh
# Failures of the front-end stand-ins: c2pdb on a file the compiler rejects
# or that holds what the database cannot store exits 1 with a message naming
# the file and line and leaves no database behind; preprocess.pl refuses a
# wrong command line and a missing macros file without writing its output.
: "${TAVO:?}" "${TAVO_ARCH:?}"
C2PDB="$TAVO/bin/$TAVO_ARCH/c2pdb"
PREPROCESS="$TAVO/bin/preprocess.pl"
CC=${CC:-cc}
. "$(dirname "$0")/scratch.sh"
scratch frontend_errors

# expect_c2pdb_failure NAME PATTERN: NAME.c through cc -E and c2pdb must
# fail with PATTERN on standard error and no NAME.c_2.dep.
expect_c2pdb_failure() {
    $CC -E "$1.c" >"$1.c_2.c" 2>/dev/null
    echo stale >"$1.c_2.dep"
    "$C2PDB" "$1.c_2.c" >"$1.out" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$1: c2pdb exited with $status"
    grep -q "$2" "$1.out" || fail "$1: no message matching '$2' in: $(cat "$1.out")"
    [ ! -e "$1.c_2.dep" ] || fail "$1: a database file was left behind"
}

printf 'int main(void)\n{\n    int x = ;\n    return 0;\n}\n' >syntax.c
expect_c2pdb_failure syntax '^syntax.c:3:[0-9]*: error: '

# long long is stored as long where the two have the same size, alignment
# and range, as on the targets these tests run on (tests/frontend/long_long.c
# goes through the round trip); its refusal elsewhere cannot be reached here.

# Initializer lists are written in member order: a union by a member other
# than its first, a structure with an anonymous member, a range of
# elements and an overridden element whose evaluation changes something
# have no such form.
printf 'union u { int i; double d; };\nunion u v = {.d = 1.5};\n' >unionmember.c
expect_c2pdb_failure unionmember '^unionmember.c:2:[0-9]*: error: an initializer of the union member d, which is not its first, cannot be stored'
printf 'struct t {\n    int kind;\n    union { double d; int n; };\n};\nstruct t v = {1, {2.5}};\n' >anonmember.c
expect_c2pdb_failure anonmember '^anonmember.c:5:[0-9]*: error: an initializer list of struct t, which has an anonymous structure or union member, cannot be stored'
printf 'double v[4] = {[1 ... 2] = 1.5};\n' >range.c
expect_c2pdb_failure range '^range.c:1:[0-9]*: error: a designator of a range of elements (\[a ... b\]) cannot be stored'
printf 'int next(void);\nvoid f(void)\n{\n    int v[2] = {next(), [0] = 3};\n    (void)v;\n}\n' >overridden.c
expect_c2pdb_failure overridden '^overridden.c:4:[0-9]*: error: an initializer with a side effect that a later designator overrides cannot be stored'

printf '#include <math.h>\nstatic int helper(void) __attribute__((unused, section(".text.h")));\nint main(void) { return 0; }\n' >attribute.c
expect_c2pdb_failure attribute '^attribute.c:2:[0-9]*: error: the attribute section cannot be stored'

printf 'int counter __asm__("other_name");\nint main(void) { return counter; }\n' >asmlabel.c
expect_c2pdb_failure asmlabel '^asmlabel.c:1:[0-9]*: error: an asm label cannot be stored'

printf 'int main(void)\n{\n    _Complex double z = 1;\n    return z != 0;\n}\n' >complex.c
expect_c2pdb_failure complex '^complex.c:3:[0-9]*: error: the type _Complex cannot be stored'

# A type name with a declarator part is refused, never mistaken for an
# expression such as its array size.
printf 'int main(void)\n{\n    return (int)sizeof(int[3]);\n}\n' >sizeoftype.c
expect_c2pdb_failure sizeoftype '^sizeoftype.c:3:[0-9]*: error: sizeof of this type form cannot be stored'
# Of the type names with a function level only a pointer to function is
# taken; a table of them is refused.
printf 'int main(void)\n{\n    return (int)sizeof(double (*[3])(double));\n}\n' >sizeoffn.c
expect_c2pdb_failure sizeoffn '^sizeoffn.c:3:[0-9]*: error: sizeof of this type form cannot be stored'

# va_arg is no call and no operand: it must not be stored as its list
# argument alone.
printf '#include <stdarg.h>\nint first(int n, ...)\n{\n    va_list ap;\n    int v;\n    va_start(ap, n);\n    v = va_arg(ap, int);\n    va_end(ap);\n    return v;\n}\n' >vaarg.c
expect_c2pdb_failure vaarg '^vaarg.c:7:[0-9]*: error: va_arg cannot be stored'

# The database has no thread-local storage class; a variable must not
# silently become one shared by all threads. It is named before the
# attributes it carries.
printf 'static __thread int counter __attribute__((tls_model("initial-exec"))) = 1;\nint main(void)\n{\n    return counter - 1;\n}\n' >tls.c
expect_c2pdb_failure tls '^tls.c:1:[0-9]*: error: the thread-local variable counter cannot be stored'

# The database keeps no packing: a struct laid out under #pragma pack (which
# survives the preprocessor) or with a packed attribute is refused rather
# than written back with the natural layout.
printf '#pragma pack(push, 1)\nstruct rec { char c; int i; };\n#pragma pack(pop)\nint main(void)\n{\n    return (int)sizeof(struct rec) - 5;\n}\n' >pack.c
expect_c2pdb_failure pack '^pack.c:2:[0-9]*: error: a packed struct or union layout cannot be stored'
printf 'struct rec { char c; int i; } __attribute__((packed));\nint main(void)\n{\n    return (int)sizeof(struct rec) - 5;\n}\n' >packattr.c
expect_c2pdb_failure packattr '^packattr.c:1:[0-9]*: error: the attribute packed cannot be stored'
printf 'enum small { A, B } __attribute__((packed));\nint main(void)\n{\n    return (int)sizeof(enum small) - 1;\n}\n' >packenum.c
expect_c2pdb_failure packenum '^packenum.c:1:[0-9]*: error: the attribute packed cannot be stored'

# An attribute is judged where it is written: a program's own redeclaration
# of a library function does not carry the header's attributes as its own
# (tests/frontend/library_redeclaration.c), but one it writes is judged,
# before or after the declarator.
printf '#include <math.h>\ndouble sqrt(double) __attribute__((const, section(".text.s")));\nint main(void) { return (int)sqrt(4.0) - 2; }\n' >ownattr.c
expect_c2pdb_failure ownattr '^ownattr.c:2:[0-9]*: error: the attribute section cannot be stored'
printf '__attribute__((noinline, aligned(32))) static int one(void) { return 1; }\nint main(void) { return one() - 1; }\n' >leadattr.c
expect_c2pdb_failure leadattr '^leadattr.c:1:[0-9]*: error: the attribute aligned cannot be stored'

# offsetof of a member of a struct that a system header holds in a form the
# database cannot store (and that is left out) names offsetof and the member.
printf '#pragma GCC system_header\nstruct odd { _Complex double z; int k; };\n' >odd.h
printf '#include <stddef.h>\n#include "odd.h"\nint main(void)\n{\n    return (int)offsetof(struct odd, k) - 16;\n}\n' >offsetofleft.c
expect_c2pdb_failure offsetofleft '^offsetofleft.c:5:[0-9]*: error: offsetof of a member of a left-out declaration (k) cannot be stored'

# expect_c2pdb_messages NAME CPPFLAGS PATTERN...: NAME.c through cc -E
# with CPPFLAGS and c2pdb must fail with every PATTERN on standard error and
# leave no NAME.c_2.dep.
expect_c2pdb_messages() {
    name=$1
    flags=$2
    shift 2
    $CC -E $flags "$name.c" >"$name.c_2.c" 2>/dev/null
    echo stale >"$name.c_2.dep"
    "$C2PDB" "$name.c_2.c" >"$name.out" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$name: c2pdb exited with $status"
    for pattern in "$@"; do
        grep -q "$pattern" "$name.out" || fail "$name: no message matching '$pattern' in: $(cat "$name.out")"
    done
    [ ! -e "$name.c_2.dep" ] || fail "$name: a database file was left behind"
}

# clang leaves code that uses a declaration it rejected in a system header
# out of its tree, without a message. Each initializer, enumerator value,
# statement and condition so lost is reported with the name it uses; a
# program that does not use the rejected declaration converts.
mkdir sysinc
printf 'static inline int sys_ticks(void) { return 1; }\nstatic inline int sys_ticks(void) { return 2; }\nstatic inline int sys_twice(int x) { return 2 * x; }\n' >sysinc/systicks.h
printf '#include <systicks.h>\nint start = sys_ticks();\nenum { FIRST = sizeof(sys_ticks()) };\nint main(void)\n{\n    int t0 = sys_ticks(), t1;\n    t1 = sys_ticks();\n    if (sys_ticks() > t0)\n        t1++;\n    return t1 - t0 - FIRST;\n}\n' >lost.c
uses='it uses sys_ticks, which the parser rejects in <systicks.h>$'
expect_c2pdb_messages lost '-isystem sysinc' \
    "^lost.c:2:[0-9]*: error: the parser drops the initializer of start: $uses" \
    "^lost.c:3:[0-9]*: error: the parser drops the value of FIRST: $uses" \
    "^lost.c:6:[0-9]*: error: the parser drops the initializer of t0: $uses" \
    "^lost.c:7:5: error: the parser drops this statement: $uses" \
    "^lost.c:8:[0-9]*: error: the parser drops this expression: $uses" \
    '^c2pdb: lost.c_2.c: 5 errors; no database written$'
printf '#include <systicks.h>\nint main(void)\n{\n    return sys_twice(1) - 2;\n}\n' >lostok.c
$CC -E -isystem sysinc lostok.c >lostok.c_2.c
"$C2PDB" lostok.c_2.c >lostok.out 2>&1 || fail "lostok: c2pdb failed: $(cat lostok.out)"

# A compound literal becomes a temporary made before its statement: where
# that would change what the statement computes, it is refused.
cat >literal.c <<'EOF'
struct P { double a, b; };
double g(const struct P *p);
static int n;
static double h(void) { return n++; }
double f(double x, int k)
{
    double y = k ? g(&(struct P){x, 1}) : 0;
    while (g(&(struct P){x, 2}) < y)
        y += 1;
    y = h() + g(&(struct P){h(), 4});
    double z = g(&(struct P){z, 6});
    y = y + sizeof((struct P){h(), 7});
    y = k || g(&(struct P){x, 8}) > 0;
    for (k = 0; k < 2; k = k + (int)g(&(struct P){x, 9}))
        y = y + g(&(struct P){y, k});
    n = n + g(&(struct P){h(), 10});
    return y + z;
}
EOF
on_condition='a compound literal evaluated only on a condition (after && or ||, or in a branch of ?:) cannot be stored'
in_loop='a compound literal in the condition or the step of a loop cannot be stored'
shared='a compound literal whose elements and the rest of its statement may read or write the same data cannot be stored'
expect_c2pdb_messages literal '' \
    "^literal.c:7:[0-9]*: error: $on_condition" \
    "^literal.c:8:[0-9]*: error: $in_loop" \
    "^literal.c:10:[0-9]*: error: $shared" \
    '^literal.c:11:[0-9]*: error: a compound literal that reads z, which its own declaration declares cannot be stored' \
    '^literal.c:12:[0-9]*: error: a compound literal that is not evaluated and whose elements have effects cannot' \
    "^literal.c:13:[0-9]*: error: $on_condition" \
    "^literal.c:14:[0-9]*: error: $in_loop" \
    "^literal.c:16:[0-9]*: error: $shared" \
    '^c2pdb: literal.c_2.c: 8 errors; no database written$'

# Every refusal of a file is reported in one run, in C terms, up to 20.
printf '_Thread_local int tl;\nint f(int x)\n{\n    void *at = &&done;\n    if (x)\n        goto *at;\ndone:\n    return 0;\n}\nstruct s { int a; __int128 w; };\n__asm__("nop");\n' >many.c
expect_c2pdb_messages many '' \
    '^many.c:1:[0-9]*: error: the thread-local variable tl cannot be stored' \
    '^many.c:4:[0-9]*: error: a label address cannot be stored' \
    '^many.c:6:[0-9]*: error: a computed goto cannot be stored' \
    '^many.c:10:[0-9]*: error: the type __int128 cannot be stored' \
    '^many.c:11:[0-9]*: error: a file-scope asm statement cannot be stored' \
    '^c2pdb: many.c_2.c: 5 errors; no database written$'
awk 'BEGIN { for (i = 1; i <= 25; i++) printf "_Thread_local int v%d;\n", i }' >limit.c
expect_c2pdb_messages limit '' '^limit.c:20:[0-9]*: error: the thread-local variable v20' '^c2pdb: limit.c_2.c: too many errors; stopping after 20$'
[ "$(grep -c ': error: ' limit.out)" -eq 20 ] || fail "limit: not 20 errors in: $(cat limit.out)"

# A file that needs more records of a kind than the database numbers names
# itself and its largest function.
awk 'BEGIN { print "int v;"; for (f = 0; f < 700; f++) { printf "void f%d(void)\n{\n", f; for (i = 0; i < 100; i++) print "    v++;"; print "}" } }' >capacity.c
expect_c2pdb_messages capacity '' \
    '^capacity.c: error: the program database holds at most 65535 statements and this file needs [0-9]*; split capacity.c (its largest function, f0 at line 2, needs 102)$' \
    '^capacity.c: error: the program database holds at most 65535 expressions'

# The name list of an old-style definition stands in the function's own
# declarator, which a result of pointer-to-function type wraps: refused
# rather than written as a prototype that changes how callers pass k.
printf 'static int twice(int v) { return 2 * v; }\nstatic int (*sel(k))(int)\nfloat k;\n{\n    return k > 1 ? twice : 0;\n}\n' >oldfp.c
expect_c2pdb_failure oldfp '^oldfp.c:2:[0-9]*: error: an old-style definition returning a pointer to a function or array cannot be stored'

# cxx2pdb refuses what the database cannot hold in the user's C++ code, in
# C++ words, with the file and line: one program per refusal, "NAME LINE
# MESSAGE" then the program's text (printf escapes) on the next line. A
# try block holds its catch: the two are one case. A plain struct goes the
# C way, where a member initializer would be lost: refused there too. Each
# program given to tavo -C ends the run the same way: status 1, the
# parser's message, no output file.
CXX2PDB="$TAVO/bin/$TAVO_ARCH/cxx2pdb"
CXX=${CXX:-c++}
mkdir tavo_cxx
printf '#!/bin/sh\nexit 0\n' >tavo_cxx/noop
chmod +x tavo_cxx/noop
printf '[MODULES]\nnoop = deriv,1,%s/tavo_cxx/noop\n' "$work" >tavo_cxx/tavo.init
internal_kind='CX[A-Z_]|CXX[A-Z]|Unexposed|[a-z](Decl|Declaration|Expr|Stmt|Attr|Literal|Operator|Specifier)([^a-z]|$)'
while read -r name line message; do
    IFS= read -r text
    printf "$text" >"$name.cpp"
    $CXX -E "$name.cpp" >"$name.cpp_2.c" 2>/dev/null || fail "$name: c++ -E failed"
    echo stale >"$name.cpp_2.dep"
    "$CXX2PDB" "$name.cpp_2.c" >"$name.out" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$name: cxx2pdb exited with $status"
    grep -qF "$name.cpp:$line:" "$name.out" && grep -q "^$name.cpp:$line:[0-9]*: error: " "$name.out" &&
        grep -qF ": error: $message cannot be stored in the program database" "$name.out" ||
        fail "$name: no message '$name.cpp:$line: ... $message' in: $(cat "$name.out")"
    [ ! -e "$name.cpp_2.dep" ] || fail "$name: a database file was left behind"
    # The construct in the user's words: no kind name of the parser's.
    grep -E "$internal_kind" "$name.out" >/dev/null &&
        fail "$name: a message names an internal kind: $(grep -E "$internal_kind" "$name.out")"
    cp "$name.cpp" tavo_cxx/
    (cd tavo_cxx && "$TAVO/bin/tavo" -s -C -d noop "$name.cpp") >"$name.tavo" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$name: tavo -C exited with $status"
    grep -q "^$name.cpp:$line:[0-9]*: error: $message" "$name.tavo" ||
        fail "$name: tavo -C gave no message '$name.cpp:$line: ... $message' in: $(cat "$name.tavo")"
    left=$(cd tavo_cxx && ls | grep -v -x -e noop -e tavo.init -e "$name.cpp" -e '\.tavo\.oxr.*')
    [ -z "$left" ] || fail "$name: tavo -C left $left behind"
    rm -f "tavo_cxx/$name.cpp"
done <<'EOF'
namespace 1 a namespace
namespace n { double f(double x) { return x; } }\nint main() { return 0; }\n
stdmax 3 the call of std::max, a function of the C++ library,
#include <algorithm>\ndouble f(double a, double b)\n{ return std::max(a, b); }\n
stdabs 3 the call of std::abs, a function of the C++ library,
#include <cmath>\n#include <cstdlib>\ndouble f(double a) { return std::abs(a); }\n
stdpowint 2 the call of std::pow, a function of the C++ library,
#include <cmath>\ndouble f(double x) { return std::pow(x, 2); }\n
cxxoverload 3 the call of strchr, a function of the C++ library,
#include <cstring>\nconst char *f(const char *s)\n{ return strchr(s, 120); }\n
template 1 a template
template <class T> T id(T x) { return x; }\n
vector 3 the C++ library class std::vector<double>
#include <vector>\nint main()\n{ std::vector<double> v(3); return (int)v.size(); }\n
string 3 the C++ library type std::string
#include <string>\nint main()\n{ std::string s("x"); return (int)s.size(); }\n
stream 3 the C++ library's cout
#include <iostream>\nint main()\n{ std::cout << 1.0; return 0; }\n
operator 2 operator overloading (operator+)
struct V { double x; };\nV operator+(V a, V b) { V r; r.x = a.x + b.x; return r; }\n
overload 2 a second function named f (overloading)
double f(double x) { return x; }\nint f(int x) { return x; }\n
overloadlib 2 a second function named abs (overloading)
#include <cstdlib>\ndouble abs(double x) { return x < 0 ? -x : x; }\n
new 2 new
int main() {\n    double *p = new double(1.0);\n    return (int)*p;\n}\n
delete 2 delete
void g(double *p) {\n    delete p;\n}\n
try 2 a try block
double f(double x) {\n    try { x = x * 2; } catch (...) { x = 0; }\n    return x;\n}\n
throw 2 throw
double f(double x) {\n    if (x < 0) throw 1;\n    return x;\n}\n
noexcept 1 the keyword noexcept
double f(double x) noexcept { return x; }\n
base 2 a base class
struct A { double a; };\nclass B : public A { public: double b; };\n
virtual 3 the keyword virtual
class A {\npublic:\n    virtual double f() { return 1.0; }\n};\n
override 4 the keyword override
class A { public: virtual double f() { return 1.0; } };\nclass B : public A {\npublic:\n    double f() override { return 2.0; }\n};\n
static 3 a static data member
class C {\npublic:\n    static int n;\n};\n
defaultarg 1 a default argument
double f(double x, double y = 1.0) { return x + y; }\n
memberinit 2 a default member initializer
struct S {\n    double x = 1.0;\n    double get() const { return x; }\n};\n
structinit 2 a default member initializer
struct S {\n    double x = 1.0;\n};\nint main() { S s; return (int)s.x; }\n
constmember 3 a const data member
class C {\npublic:\n    const double k;\n    C() : k(1.0) {}\n};\n
refmember 2 a reference data member
class C {\n    double &r;\npublic:\n    C(double &x) : r(x) {}\n};\n
classmember 3 a data member of class type
struct P { double x; };\nclass C {\n    P p;\npublic:\n    double get() const { return p.x; }\n};\n
nested 3 a type declared inside a class
class C {\npublic:\n    struct In { double v; };\n};\n
friend 3 a friend declaration
class C {\n    double v;\n    friend double peek(const C &c);\n};\n
scopedenum 1 a scoped enumeration
enum class Color { Red, Green };\n
constexpr 1 the keyword constexpr
constexpr double k = 2.0;\n
auto 2 the keyword auto
double f(double x) {\n    auto y = x * 2;\n    return y;\n}\n
lambda 2 a lambda
double f(double x) {\n    double r = [](double v) { return v; }(x);\n    return r;\n}\n
alias 1 an alias declaration
using real = double;\nreal f(real x) { return x; }\n
usingnamespace 2 a using declaration of a namespace
#include <cmath>\nusing namespace std;\ndouble f(double x) { return sin(x); }\n
copyctor 5 a second function named C (overloading)
class C {\npublic:\n    double v;\n    C(double x) : v(x) {}\n    C(const C &o) : v(o.v) {}\n};\n
valueinit 2 a value-initialized object
struct P { double v; };\ndouble f() { P p = P(); return p.v; }\n
braceinit 2 this conversion to a class
struct P { double v; };\ndouble f() { P p = P{}; return p.v; }\n
lambdaptr 3 a lambda
static double apply(double (*f)(double), double v) { return f(v); }\ndouble f(double x)\n{ return apply([](double v) { return v * v; }, x); }\n
rangefor 3 a range-based for
double f() {\n    double a[2] = {1, 2}, s = 0;\n    for (double v : a) s += v;\n    return s;\n}\n
rvalue 1 an rvalue reference
double f(double &&x) { return x; }\n
refresult 2 a function returning a reference
double g;\ndouble &r() { return g; }\n
refresultname 3 a function returning a reference
typedef double &dref;\ndouble g;\ndref r() { return g; }\n
refmembername 4 a reference data member
typedef double &dref;\ntypedef dref dref2;\nclass C {\n    dref2 r;\npublic:\n    C(double &x) : r(x) {}\n};\n
constmembername 2 a const data member
typedef const double cdbl;\nstruct S { cdbl k; double v; };\n
this 4 this, other than in this->member,
class C {\npublic:\n    double v;\n    C *self() { return this; }\n};\n
thisshadow 4 this->v where a local or parameter of that name is in scope
class C {\n    double v;\npublic:\n    void set(double v) { this->v = v; }\n};\n
initshadow 4 the member initializer of x where a parameter or local of that name is in scope
class C {\n    double x;\npublic:\n    C(double x) : x(x) {}\n};\n
fileinit 2 a file-level variable of floating type initialized by anything but a constant
#include <cmath>\ndouble g = sqrt(2.0);\n
staticinit 2 a static variable of floating type initialized by anything but a constant
double f(double x) {\n    static double s = x;\n    return s;\n}\n
fileobject 2 a file-level object initialized by anything but a constant
class C { public: C(double v) : x(v) {} double x; };\nC obj(1.0);\n
conversion 4 a conversion function (operator double)
class Q {\npublic:\n    double v;\n    operator double() const { return v; }\n};\n
usingdecl 2 a using declaration (using max)
#include <algorithm>\nusing std::max;\ndouble f(double a, double b) { return max(a, b); }\n
usingfloat 4 the call of exp, a function of the C++ library,
#include <cmath>\nusing std::exp;\nfloat f(float x)\n{ return exp(x); }\n
mutable 3 a mutable data member
class C {\npublic:\n    mutable double v;\n};\n
memberpointer 3 the type double P::*
struct P { double x; };\ndouble f(P &p)\n{ double P::*m = &P::x; return p.*m; }\n
reinterpret 2 reinterpret_cast
double f(double *p)\n{ return *reinterpret_cast<double *>(p); }\n
defaultbeside 4 a defaulted or deleted member function
class C {\npublic:\n    double v;\n    C() = default;\n    C(double x) : v(x) {}\n};\n
deleted 3 a defaulted or deleted member function
class C {\npublic:\n    ~C() = delete;\n};\n
stmtexpr 2 a statement expression
double f(double x) {\n    double y = ({ double t = x; t * 2; });\n    return y;\n}\n
refarraydefault 1 a default argument
double f(double (&s)[2], int k = 1) { return s[k]; }\n
EOF

"$C2PDB" >usage.out 2>&1 && fail "c2pdb without an argument succeeded"
grep -q '^Usage: c2pdb' usage.out || fail "c2pdb without an argument: no usage line"
"$C2PDB" missing.c >missing.out 2>&1 && fail "c2pdb on a missing file succeeded"

# preprocess.pl: 7 arguments (empty macro names) and 8 both work; a wrong
# count and a missing macros file fail without output.
printf 'int x;\n' >p.c
printf '#define __attribute__(x)\n' >macros
perl "$PREPROCESS" p.c p.c_1.c 0 1 ., ., macros || fail "preprocess.pl with 7 arguments"
perl "$PREPROCESS" p.c q.c_1.c 0 1 ., ., M1,M2, macros || fail "preprocess.pl with 8 arguments"
cmp -s p.c_1.c q.c_1.c || fail "preprocess.pl: the macro names changed the output"
perl "$PREPROCESS" p.c e.c_1.c 0 1 ., ., '' macros || fail "preprocess.pl with an empty macro-name argument"
cmp -s p.c_1.c e.c_1.c || fail "preprocess.pl: the empty macro-name argument changed the output"
perl "$PREPROCESS" p.c r.c_1.c 0 1 ., . >/dev/null 2>&1 && fail "preprocess.pl with 6 arguments succeeded"
[ ! -e r.c_1.c ] || fail "preprocess.pl with 6 arguments wrote its output"
perl "$PREPROCESS" p.c s.c_1.c 0 1 ., ., nosuchfile >/dev/null 2>&1 && fail "preprocess.pl without macros file succeeded"
[ ! -e s.c_1.c ] || fail "preprocess.pl without macros file wrote its output"

if [ $failures -eq 0 ]; then
    echo "all front-end failure checks passed"
    exit 0
fi
exit 1
