// Generator of the differential tester: from a seed, a valid, terminating C
// program without undefined behaviour, `double F(double *x)` over the
// constructs users write, together with the same program written as C++
// over the dual numbers of dual.h (the oracle) and the two main programs
// that call it.
//
//   difftest_gen [--size N] [--no FEATURE,...] [--with FEATURE,...] [--list] SEED DIR
//
// Every feature is on unless --no names it, but those marked "later" by
// --list, which are off unless --with names them.
//
// writes DIR/prog.c, DIR/main_orig.c, DIR/main_ad.c, DIR/oracle.cpp and
// DIR/meta ("N K POINTS STATEFUL"). The same seed and options give
// the same files on every machine: the random numbers come from a generator
// of this file, not from the library's distributions.
//
// Undefined behaviour is kept out by construction: every variable holds a
// bound known here (ints a range, floating values a magnitude), and an
// assignment that could leave it is generated in another form; loops have
// constant trip counts and counters of their own; indices are constants or
// counters whose range fits; divisors are bounded away from zero; the
// arguments of the intrinsics stay inside their domains; a full expression
// modifies at most variables that nothing else in it reads.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- features

struct Feature {
    const char *name;
    const char *what;
    bool later = false;  // off unless asked for
};
const Feature features[] = {
    {"float", "float variables, parameters and conversions"},
    {"struct", "structs by value and by pointer"},
    {"pointer", "pointer variables and pointer arithmetic"},
    {"array2d", "two-dimensional arrays"},
    {"global", "file-level variables"},
    {"static-local", "static local variables"},
    {"recursion", "recursive functions of bounded depth"},
    {"switch", "switch statements"},
    {"comma", "comma expressions inside expressions"},
    {"comma-stmt", "comma expressions as statements"},
    {"incdec-value", "++ and -- on floating variables used as values"},
    {"name-clash", "user names of the forms tavo gives its temporaries"},
    {"fnptr-lib", "library functions used as function values"},
    {"fnptr", "pointers to the program's own functions"},
    {"init-list-expr", "non-constant elements in initializer lists"},
    {"cast-ptr", "reading through a cast void pointer"},
    {"const-split", "const local declarations with non-constant initializers"},
    {"int-param-active", "floating arguments to int parameters"},
    {"void-cast", "(void) casts of intrinsic calls"},
    {"scalar-brace", "braced initializers of scalars"},
    {"many-params", "functions of more than 64 parameters"},
    {"neg-cast", "the negation of a cast"},
    {"mixed-logic", "&& as an operand of ||"},
    {"fallthrough", "switch cases falling through"},
    {"switch-head", "variables declared ahead of a switch's first case"},
    {"goto-back", "a backward goto to a label before a declaration in its block"},
    {"value-params", "floating parameters passed by value"},
    {"struct-copy", "structs passed by value"},
    {"unsigned", "unsigned, unsigned long and size_t factors of floating values"},
    {"variadic", "floating values in the variadic part of a call of the program's function"},
    {"sscanf", "sscanf into floating variables (in one program of ten; tavo refuses it)"},
    {"untranslated", "float arithmetic on library calls tavo does not translate (floorf, ceilf, truncf)"},
    {"cond-chain", "chains of conditional expressions (k1 ? a : k2 ? b : c)"},
    {"typedef-names", "typedef names of double, const double, pointers and arrays, and typedefs of them"},
    {"lib-names", "functions of the program named as math.h's (erf, j0, gamma)"},
    {"static-zero", "file-level and static local variables without an initializer, which C gives zeros"},
    {"init-elide", "initializer lists of tables that leave out inner braces"},
    {"init-designated", "initializer lists of tables with designators"},
    {"feature-macro", "feature-test macros defined through other macros (in one program of three)"},
};
std::set<std::string> disabled, enabled;
bool on(const char *f)
{
    if (disabled.count(f)) return false;
    for (const Feature &x : features)
        if (x.later && !std::strcmp(x.name, f)) return enabled.count(f) > 0;
    return true;
}

// ------------------------------------------------------------------ random

uint64_t rngState;
uint64_t next64()
{
    // splitmix64: small, and its sequence is fixed by this file alone.
    uint64_t z = (rngState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
int rnd(int n) { return n <= 1 ? 0 : static_cast<int>(next64() % static_cast<uint64_t>(n)); }

// A draw from a stream of its own: taking from it leaves every other choice
// of a seed's program as it was.
int rndFrom(uint64_t &state, int n)
{
    uint64_t saved = rngState;
    rngState = state;
    int r = rnd(n);
    state = rngState;
    rngState = saved;
    return r;
}
// The names of math.h given to the program's functions, and the statics
// without initializers.
uint64_t libNameState, zeroRngState;
int libNameDraw(int n) { return rndFrom(libNameState, n); }
int zeroRnd(int n) { return rndFrom(zeroRngState, n); }
bool chance(int percent) { return rnd(100) < percent; }
double unit() { return static_cast<double>(next64() >> 11) / 9007199254740992.0; }

// ---------------------------------------------------------- feature macros

// The seed of the program, for the parts chosen apart from the generator's
// sequence (which they leave as it was).
unsigned long long programSeed;

// The lines ahead of the includes: a feature-test macro whose value is named
// through other macros, in one program of three; empty in the others.
std::string featureMacroLines()
{
    if (!on("feature-macro") || programSeed % 3 != 0) return "";
    switch (programSeed / 3 % 3) {
    case 0: return "#define FM_LEVEL 200809L\n#define _POSIX_C_SOURCE FM_LEVEL\n";
    case 1: return "#define FM_BASE 200809L\n#define FM_LEVEL FM_BASE\n#define _POSIX_C_SOURCE FM_LEVEL\n";
    default: return "#define FM_X 700\n#define _XOPEN_SOURCE FM_X\n";
    }
}

// What needs the macro's value: strnlen is declared only at POSIX 2008
// (_POSIX_C_SOURCE >= 200809L, _XOPEN_SOURCE >= 700), and a value the
// output's headers read wrong leaves it undeclared there.
std::string featureMacroUse()
{
    if (featureMacroLines().empty()) return "";
    return "#include <string.h>\n\nsize_t (*fm_strnlen)(const char *, size_t) = strnlen;\n";
}

// ------------------------------------------------------------ expressions

enum Ty { TI, TF, TD };  // in the order of the usual arithmetic conversions

// An expression in both texts: c for the C program, o for the oracle.
// Ints carry a range, floating expressions a bound of their magnitude.
struct Ex {
    std::string c, o;
    Ty t = TD;
    double mag = 0;
    long lo = 0, hi = 0;
    bool atom = true;  // needs no parentheses as an operand
    bool isCond = false;  // a conditional expression, unparenthesized
};

std::string fmtd(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

// Whether e modifies something (an assignment in a comma expression, ++
// or --): such an expression is never written twice.
bool hasSide(const Ex &e)
{
    return e.c.find("++") != std::string::npos || e.c.find("--") != std::string::npos ||
           e.c.find(" = ") != std::string::npos;
}

std::string paren(const Ex &e, bool oracle) { return e.atom ? (oracle ? e.o : e.c) : "(" + (oracle ? e.o : e.c) + ")"; }
// The oracle's condition, parenthesised twice: in C++ a condition that
// starts with a functional cast, `Dd(h(a, Dd(x)))`, reads as a declaration.
std::string oracleCond(const Ex &e) { return "((" + e.o + "))"; }

// The oracle's text of e converted to t (implicit in C).
std::string conv(const Ex &e, Ty t)
{
    if (e.t == t) return e.o;
    if (t == TD) return "Dd(" + e.o + ")";
    if (t == TF) return "Df(" + e.o + ")";
    // Not (int)(...): inside Dd(...) g++ would read that as a function type.
    return "static_cast<int>(" + e.o + ")";
}
Ex intConst(long v)
{
    Ex e;
    e.t = TI;
    e.c = e.o = std::to_string(v);
    if (v < 0) e.atom = false;
    e.lo = e.hi = v;
    e.mag = static_cast<double>(std::labs(v));
    return e;
}
const double niceConsts[] = {0.5, 0.25, 1.5, 2.0, 3.0, 0.75, 1.25, 0.1, 0.3, 2.5, 4.0, 0.125, 1e-3, 10.0};
Ex dblConst(double v, Ty t = TD)
{
    Ex e;
    e.t = t;
    std::string s = fmtd(v);
    if (t == TF) {
        e.c = s + "f";
        e.o = "Df(" + s + "f)";
    } else {
        e.c = s;
        e.o = "Dd(" + s + ")";
    }
    e.atom = v >= 0;
    e.mag = std::fabs(v);
    return e;
}

// ---------------------------------------------------------------- program

enum Kind { SCALAR, ARRAY1, ARRAY2, STRUCTV, STRUCTP, DPTR, INPUT, LOOPVAR, FNPTR, UNSIGNED };

const int structDoubles = 2;  // members d0, d1 of struct S, then w[3], k, and f
const double arrayBound = 1e3;
const double globalBound = 1e3;
const long intBound = 1000;
const double costLimit = 20000;

struct Var {
    std::string name;
    Kind kind = SCALAR;
    Ty t = TD;
    int n1 = 0, n2 = 0;      // array sizes; for DPTR the elements from the pointer on
    double vb = 0;           // magnitude bound of floating values
    long lo = 0, hi = 0;     // range of an int
    double budget = 0;       // what += and ++ may still add
    bool global = false;     // lives across calls (file level, static)
    bool readonly = false;   // inputs, const declarations and const pointers
    bool persistent = false; // its target lives across calls (pointer parameters)
    bool used = false;
    bool isParam = false;
    int fnArity = 0;
    std::string ctype;       // unsigned, unsigned long or size_t (an UNSIGNED or a counter)
    double argBound = 0;     // a floating parameter by value: what callers pass
};

struct Func {
    std::string name;
    Ty ret = TD;
    bool isVoid = false;
    bool pure = true;
    bool recursive = false;
    int calls = 0;
    double cost = 1;  // operations of one call, bounded so that runs stay short
    std::vector<Var> params;
    std::string cText, oText;
};

struct Scope {
    std::vector<Var *> vars;
};

struct Gen {
    int nIn = 2, nDir = 2;
    bool stateful = false;
    std::vector<Var *> globals;
    std::vector<std::string> globalInitC, globalInitO, resetC, resetO;
    std::vector<Func *> funcs;
    std::vector<Scope> scopes;
    Func *cur = nullptr;
    Var *acc = nullptr;                  // where blocks leave their unread variables
    std::vector<std::string> loopVars;   // declared at the head of the function
    std::vector<std::string> scratchC, scratchO;
    int loopDepth = 0;
    double mult = 1;                     // trips of the enclosing loops
    std::vector<long> activeCounters;    // loop counters in use
    std::set<std::string> reads, writes; // of the full expression being built
    std::string lhsVar;
    int uid = 0;
    std::set<std::string> clashNames;
    int budgetLeft = 0;                  // statements still to generate
    std::string indent = "    ";
    std::ostringstream c, o;             // the function's body being written

    std::vector<std::unique_ptr<Var>> owned;  // every variable made, freed with the generator
    Var *newVar()
    {
        owned.push_back(std::make_unique<Var>());
        return owned.back().get();
    }
    ~Gen()
    {
        for (Func *f : funcs) delete f;
    }

    std::string fresh(const char *prefix)
    {
        if (on("name-clash") && chance(8)) {
            static const char *clash[] = {"var_", "adji_", "cont_", "var_ret", "tmp_"};
            int k = rnd(5);
            std::string s = clash[k];
            if (k != 3) s += std::to_string(rnd(4));
            // Each such name once in the program: no shadowing, no clash
            // among parameters.
            if (clashNames.insert(s).second) return s;
        }
        return std::string(prefix) + std::to_string(uid++);
    }

    void line(const std::string &cs, const std::string &os)
    {
        c << indent << cs << "\n";
        if (cur) cur->cost += mult;
        o << indent << os << "\n";
        budgetLeft--;
    }

    std::vector<Var *> visible()
    {
        std::vector<Var *> r = globals;
        for (auto &s : scopes)
            for (Var *v : s.vars) r.push_back(v);
        return r;
    }
    void declare(Var *v) { scopes.back().vars.push_back(v); }

    // One of the candidates at random, marked used and read; null when there
    // is none.
    Var *pickRead(const std::vector<Var *> &cands)
    {
        if (cands.empty()) return nullptr;
        Var *v = cands[rnd(static_cast<int>(cands.size()))];
        v->used = true;
        reads.insert(v->name);
        return v;
    }

    // -------------------------------------------------------- leaves

    // Whether loop counter v (named i_N) belongs to a loop being generated.
    bool counterInUse(const Var &v) const
    {
        for (long a : activeCounters)
            if (v.name == "i_" + std::to_string(a)) return true;
        return false;
    }

    // A read of a scalar floating or int value, or nothing.
    bool readScalar(Ty want, bool anyType, Ex &e, double maxMag = 1e300)
    {
        std::vector<Var *> cands;
        for (Var *v : visible()) {
            if (v->kind != SCALAR && v->kind != LOOPVAR && v->kind != INPUT) continue;
            if (!v->ctype.empty()) continue;
            double m = v->kind == INPUT ? 2 : v->t == TI ? static_cast<double>(std::max(std::labs(v->lo), std::labs(v->hi))) : v->vb;
            if (m > maxMag) continue;
            if (writes.count(v->name)) continue;
            if (!anyType && v->t != want) continue;
            if (v->kind == LOOPVAR && !counterInUse(*v)) continue;
            cands.push_back(v);
        }
        Var *v = pickRead(cands);
        if (!v) return false;
        if (v->kind == INPUT) {
            int i = rnd(nIn);
            e.c = e.o = "x[" + std::to_string(i) + "]";
            e.t = TD;
            e.mag = 2;
            return true;
        }
        e.c = e.o = v->name;
        e.t = v->t;
        e.mag = v->vb;
        e.lo = v->lo;
        e.hi = v->hi;
        if (v->t == TI) e.mag = static_cast<double>(std::max(std::labs(v->lo), std::labs(v->hi)));
        return true;
    }

    bool usesSizeT = false;
    std::string unsignedType()
    {
        static const char *ts[] = {"unsigned", "unsigned long", "size_t"};
        std::string t = ts[rnd(3)];
        usesSizeT |= t == "size_t";
        return t;
    }

    // A read of an unsigned variable or counter in use, as the factor of a
    // floating value (C converts it to the floating type first), or nothing.
    bool unsignedFactor(Ex &e)
    {
        std::vector<Var *> cands;
        for (Var *v : visible()) {
            if (v->ctype.empty() || writes.count(v->name)) continue;
            if (v->kind == LOOPVAR && !counterInUse(*v)) continue;
            cands.push_back(v);
        }
        Var *v = pickRead(cands);
        if (!v) return false;
        e = Ex();
        e.c = e.o = v->name;
        e.t = TI;
        e.lo = v->lo;
        e.hi = v->hi;
        e.mag = static_cast<double>(std::max(v->hi, 1L));
        return true;
    }

    // u * a (or a * u) for the unsigned u; a is made floating first.
    Ex unsignedTimes(const Ex &u, Ex a)
    {
        if (a.t == TI) {
            Ex d;
            d.c = "(double)" + paren(a, false);
            d.o = "Dd(" + a.o + ")";
            d.t = TD;
            d.mag = a.mag;
            d.atom = false;
            a = d;
        }
        return chance(50) ? binop(u, a, '*') : binop(a, u, '*');
    }

    // An index into [0, n): a constant, or an active loop counter that fits.
    std::string index(int n)
    {
        std::vector<std::string> opts;
        for (Var *v : visible())
            if (v->kind == LOOPVAR && v->lo >= 0 && v->hi < n && !writes.count(v->name) && counterInUse(*v))
                opts.push_back(v->name);
        if (!opts.empty() && chance(70)) {
            std::string s = opts[rnd(static_cast<int>(opts.size()))];
            if (chance(30)) {
                // n - 1 - i runs the other way.
                return std::to_string(n - 1) + " - " + s;
            }
            return s;
        }
        return std::to_string(rnd(n));
    }

    // A read of an element or member holding a floating value.
    bool readElement(Ex &e)
    {
        std::vector<Var *> cands;
        for (Var *v : visible())
            if ((v->kind == ARRAY1 || v->kind == ARRAY2 || v->kind == STRUCTV || v->kind == STRUCTP ||
                 v->kind == DPTR) && !writes.count(v->name))
                cands.push_back(v);
        Var *v = pickRead(cands);
        if (!v) return false;
        e.t = v->t;
        e.mag = v->vb;
        switch (v->kind) {
        case ARRAY1:
            e.c = e.o = v->name + "[" + index(v->n1) + "]";
            if (v->t == TI) { e.lo = v->lo; e.hi = v->hi; e.mag = static_cast<double>(v->hi); }
            break;
        case ARRAY2:
            e.c = e.o = v->name + "[" + index(v->n1) + "][" + index(v->n2) + "]";
            break;
        case DPTR: {
            int form = rnd(3);
            if (form == 0 || v->n1 == 1) e.c = e.o = "*" + v->name;
            else if (form == 1) e.c = e.o = v->name + "[" + index(v->n1) + "]";
            else e.c = e.o = "*(" + v->name + " + " + std::to_string(rnd(v->n1)) + ")";
            break;
        }
        case STRUCTV:
        case STRUCTP: {
            std::string sel = v->kind == STRUCTV ? "." : "->";
            int m = rnd(4);
            if (m < structDoubles) e.c = e.o = v->name + sel + "d" + std::to_string(m);
            else if (m == 2) e.c = e.o = v->name + sel + "w[" + index(3) + "]";
            else {
                e.c = e.o = v->name + sel + "k";
                e.t = TI;
                e.lo = -intBound;
                e.hi = intBound;
                e.mag = static_cast<double>(intBound);
            }
            break;
        }
        default:
            break;
        }
        return true;
    }

    bool readStructInt(Ex &e)
    {
        std::vector<Var *> cands;
        for (Var *v : visible())
            if ((v->kind == STRUCTV || v->kind == STRUCTP) && !writes.count(v->name)) cands.push_back(v);
        Var *v = pickRead(cands);
        if (!v) return false;
        e.c = e.o = v->name + (v->kind == STRUCTV ? ".k" : "->k");
        e.t = TI;
        e.lo = -intBound;
        e.hi = intBound;
        e.mag = static_cast<double>(intBound);
        e.atom = true;
        return true;
    }

    // ------------------------------------------------------ int expressions

    int truncNest = 0;

    Ex intLeaf()
    {
        Ex e;
        for (int tries = 0; tries < 3; tries++) {
            int k = rnd(10);
            if (k < 5 && readScalar(TI, false, e)) return e;
            if (k == 5 && readStructInt(e)) return e;
            if (k == 6 && truncNest < 2) {
                // A bounded floating value truncated. Its expression may
                // hold calls whose int arguments come here again: the
                // nesting is limited, or the generator may never end.
                truncNest++;
                Ex d = bounded(8.0, 1);
                truncNest--;
                Ex r;
                r.t = TI;
                r.c = "(int)" + paren(d, false);
                r.o = "static_cast<int>(" + d.o + ")";
                r.lo = -static_cast<long>(d.mag);
                r.hi = static_cast<long>(d.mag);
                r.mag = std::floor(d.mag);
                r.atom = false;
                return r;
            }
        }
        return intConst(rnd(9) - 2);
    }

    Ex intExpr(int depth)
    {
        if (depth <= 0 || chance(35)) return intLeaf();
        Ex a = intExpr(depth - 1);
        int op = rnd(7);
        Ex r;
        r.t = TI;
        r.atom = false;
        if (op <= 1) {
            Ex b = intExpr(depth - 1);
            const char *sym = op == 0 ? " + " : " - ";
            r.c = paren(a, false) + sym + paren(b, false);
            r.o = paren(a, true) + sym + paren(b, true);
            if (op == 0) { r.lo = a.lo + b.lo; r.hi = a.hi + b.hi; }
            else { r.lo = a.lo - b.hi; r.hi = a.hi - b.lo; }
        } else if (op == 2) {
            Ex b = intExpr(depth - 1);
            long m = std::max({std::labs(a.lo), std::labs(a.hi), 1L}) * std::max({std::labs(b.lo), std::labs(b.hi), 1L});
            bool mul = m <= 100000000L;
            r.c = paren(a, false) + (mul ? " * " : " + ") + paren(b, false);
            r.o = paren(a, true) + (mul ? " * " : " + ") + paren(b, true);
            if (!mul) {
                r.lo = a.lo + b.lo;
                r.hi = a.hi + b.hi;
                r.mag = static_cast<double>(std::max(std::labs(r.lo), std::labs(r.hi)));
                return r;
            }
            long p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
            r.lo = *std::min_element(p, p + 4);
            r.hi = *std::max_element(p, p + 4);
        } else if (op == 3) {
            long d = 2 + rnd(5);
            r.c = paren(a, false) + " / " + std::to_string(d);
            r.o = paren(a, true) + " / " + std::to_string(d);
            r.lo = a.lo / d;
            r.hi = a.hi / d;
        } else if (op == 4) {
            long d = 2 + rnd(6);
            r.c = paren(a, false) + " % " + std::to_string(d);
            r.o = paren(a, true) + " % " + std::to_string(d);
            r.lo = a.lo < 0 ? -(d - 1) : 0;
            r.hi = a.hi > 0 ? d - 1 : 0;
        } else if (op == 5) {
            Ex cnd = cond(depth - 1);
            Ex b = intExpr(depth - 1);
            r.c = paren(cnd, false) + " ? " + paren(a, false) + " : " + paren(b, false);
            r.o = paren(cnd, true) + " ? " + paren(a, true) + " : " + paren(b, true);
            r.lo = std::min(a.lo, b.lo);
            r.hi = std::max(a.hi, b.hi);
        } else {
            r.c = "-" + paren(a, false);
            r.o = "-" + paren(a, true);
            r.lo = -a.hi;
            r.hi = -a.lo;
        }
        r.mag = static_cast<double>(std::max(std::labs(r.lo), std::labs(r.hi)));
        return r;
    }

    // An int expression within [lo, hi]: a generated one when it fits, else
    // one reduced by %.
    Ex intWithin(long lo, long hi, int depth)
    {
        // A small range of non-negative values (a recursion depth) is a
        // constant; anything else is generated and reduced by % when it
        // could leave the range.
        if (lo >= 0 || hi - lo < 4) return intConst(lo + rnd(static_cast<int>(hi - lo + 1)));
        Ex e = intExpr(depth);
        if (e.lo >= lo && e.hi <= hi) return e;
        long m = std::min(-lo, hi);
        Ex r;
        r.t = TI;
        r.atom = false;
        r.c = paren(e, false) + " % " + std::to_string(m);
        r.o = paren(e, true) + " % " + std::to_string(m);
        r.lo = e.lo < 0 ? -(m - 1) : 0;
        r.hi = e.hi > 0 ? m - 1 : 0;
        r.mag = static_cast<double>(m - 1);
        return r;
    }

    // ------------------------------------------------------ conditions

    Ex cond(int depth)
    {
        Ex r;
        r.t = TI;
        r.lo = 0;
        r.hi = 1;
        r.mag = 1;
        r.atom = false;
        int k = rnd(10);
        if (depth > 0 && k < 3) {
            // Without mixed-logic, the operands are comparisons only, so that
            // no && stands inside || (gcc asks for parentheses there).
            int sub = on("mixed-logic") ? depth - 1 : 0;
            Ex a = cond(sub), b = cond(sub);
            bool andOp = rnd(2);
            const char *sym = andOp ? " && " : " || ";
            r.c = paren(a, false) + sym + paren(b, false);
            r.o = paren(a, true) + sym + paren(b, true);
            return r;
        }
        if (depth > 0 && k == 3) {
            Ex a = cond(depth - 1);
            r.c = "!(" + a.c + ")";
            r.o = "!(" + a.o + ")";
            r.atom = true;
            return r;
        }
        static const char *ops[] = {" < ", " <= ", " > ", " >= ", " != ", " == "};
        const char *sym = ops[rnd(k == 9 ? 6 : 4)];
        Ex a = rnd(3) ? dexpr(depth - 1) : intExpr(depth - 1);
        Ex b = rnd(2) ? dexpr(depth - 1) : dblConst(niceConsts[rnd(14)] * (rnd(2) ? 1 : -1));
        if (b.c == a.c) b = dblConst(niceConsts[rnd(14)]);  // gcc warns of a self-comparison
        if (a.t == TI && b.t == TI && std::string(sym) == " == ") sym = " < ";
        Ty t = std::max(a.t, b.t);
        joinTexts(r, a, sym, b, t);
        return r;
    }

    // ----------------------------------------------- floating expressions

    // A floating expression of magnitude at most lim: generated, and
    // squashed through a bounded intrinsic when it could be larger.
    Ex bounded(double lim, int depth) { return squash(dexpr(depth), lim); }

    Ex squash(const Ex &e, double lim)
    {
        if (e.mag <= lim) return e;
        static const char *sq[] = {"sin", "cos", "tanh", "atan"};
        const char *f = sq[rnd(4)];
        Ex r = call1(f, e);
        r.mag = std::string(f) == "atan" ? 1.5708 : 1.0;
        if (r.mag > lim) {
            Ex s = dblConst(lim / 2);
            r = binop(s, r, '*');
        }
        return r;
    }

    Ex call1(const std::string &f, const Ex &a)
    {
        Ex r;
        r.t = TD;
        // fabs of an int draws a warning: the user converts first.
        r.c = f == "fabs" && a.t == TI ? f + "((double)" + paren(a, false) + ")" : f + "(" + a.c + ")";
        r.o = f + "(" + conv(a, TD) + ")";
        r.atom = true;
        return r;
    }
    Ex call2(const std::string &f, const Ex &a, const Ex &b)
    {
        Ex r;
        r.t = TD;
        r.c = f + "(" + a.c + ", " + b.c + ")";
        r.o = f + "(" + conv(a, TD) + ", " + conv(b, TD) + ")";
        r.atom = true;
        return r;
    }

    // The texts of r: a sym b, in the oracle's the operands converted to t.
    void joinTexts(Ex &r, const Ex &a, const std::string &sym, const Ex &b, Ty t)
    {
        r.c = paren(a, false) + sym + paren(b, false);
        Ex ao = a, bo = b;
        ao.o = conv(a, t);
        bo.o = conv(b, t);
        if (a.t != t) ao.atom = true;
        if (b.t != t) bo.atom = true;
        r.o = paren(ao, true) + sym + paren(bo, true);
    }

    Ex binop(const Ex &a, const Ex &b, char op)
    {
        Ex r;
        Ty t = std::max(a.t, b.t);
        std::string sym = std::string(" ") + op + " ";
        r.t = t;
        r.atom = false;
        joinTexts(r, a, sym, b, t);
        if (op == '+' || op == '-') r.mag = a.mag + b.mag;
        else if (op == '*') r.mag = a.mag * b.mag;
        return r;
    }

    // A divisor bounded away from zero; mn is its least magnitude.
    Ex divisor(int depth, double &mn, bool atLeastOne = false)
    {
        int k = atLeastOne ? 1 + rnd(5) : rnd(6);
        Ex r;
        r.atom = false;
        r.t = TD;
        if (k == 0) {
            double v = niceConsts[rnd(5)] * (rnd(2) ? 1 : -1);
            mn = std::fabs(v);
            return dblConst(v);
        }
        if (k == 1) {
            Ex v;
            if (!readScalar(TD, true, v, 1e6)) v = dblConst(1.5);
            Ex sq = binop(v, v, '*');
            r = binop(dblConst(1.0), sq, '+');
            mn = 1;
            return r;
        }
        if (k == 2 || k == 3) {
            Ex a = dexpr(depth);
            Ex f = call1(k == 2 ? "sin" : "cos", a);
            f.mag = 1;
            r = binop(dblConst(2.0), f, '+');
            mn = 1;
            return r;
        }
        if (k == 4) {
            Ex a = dexpr(depth);
            Ex f = call1("tanh", a);
            f.mag = 1;
            r = binop(dblConst(3.0), f, '+');
            mn = 2;
            return r;
        }
        Ex i = intWithin(-30, 30, depth);
        if (hasSide(i)) {
            // Written once: 31 + i lies in [1, 61].
            r = binop(intConst(31), i, '+');
            r.lo = 1;
            r.hi = 61;
            r.mag = 61;
            mn = 1;
            return r;
        }
        Ex sq = binop(i, i, '*');
        sq.lo = 0;
        sq.hi = 900;
        r = binop(intConst(1), sq, '+');
        r.lo = 1;
        r.hi = 901;
        r.mag = 901;
        mn = 1;
        return r;
    }

    Ex intrinsic(int depth)
    {
        static const char *fs[] = {"sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh",
                                   "exp", "log", "log10", "sqrt", "pow", "fabs", "atan2", "fmod"};
        std::string f = fs[rnd(17)];
        Ex r;
        if (f == "sin" || f == "cos" || f == "tanh" || f == "atan") {
            Ex a = dexpr(depth - 1);
            a = squash(a, 1e8);
            r = call1(f, a);
            r.mag = f == "atan" ? 1.5708 : 1;
        } else if (f == "tan") {
            Ex a = bounded(1.2, depth - 1);
            if (a.mag > 1.2) a = binop(dblConst(0.5), a, '*');
            r = call1(f, a);
            r.mag = std::tan(std::min(a.mag, 1.2));
        } else if (f == "asin" || f == "acos") {
            // Inside (-1, 1), where the derivative is finite.
            Ex a = dexpr(depth - 1);
            if (a.mag > 0.9) {
                Ex s = call1(rnd(2) ? "sin" : "tanh", a);
                s.mag = 1;
                a = binop(dblConst(0.5 + 0.1 * rnd(5)), s, '*');
            }
            r = call1(f, a);
            r.mag = 3.1416;
        } else if (f == "sinh" || f == "cosh" || f == "exp") {
            Ex a = bounded(4.0, depth - 1);
            r = call1(f, a);
            r.mag = std::exp(std::min(a.mag, 4.0)) + 1;
        } else if (f == "log" || f == "log10" || f == "sqrt") {
            // Positive by construction.
            Ex a = dexpr(depth - 1);
            Ex arg;
            int k = rnd(3);
            if (k == 0 && a.mag < 1e6 && !hasSide(a)) {
                arg = binop(dblConst(1.0), binop(a, a, '*'), '+');
            } else if (k == 1) {
                Ex s = call1(rnd(2) ? "sin" : "cos", squash(a, 1e8));
                s.mag = 1;
                arg = binop(dblConst(1.5), s, '+');
            } else {
                Ex ab = call1("fabs", squash(a, 1e12));
                ab.mag = std::min(a.mag, 1e12);
                arg = binop(ab, dblConst(0.5), '+');
            }
            r = call1(f, arg);
            r.mag = f == "sqrt" ? std::sqrt(arg.mag) + 1 : std::log(arg.mag + 1) + 1;
        } else if (f == "pow") {
            if (chance(40)) {
                // A base of either sign with a small whole exponent.
                Ex a = bounded(100, depth - 1);
                int p = 2 + rnd(2);
                r = call2(f, a, dblConst(p));
                r.mag = std::pow(a.mag, p);
            } else {
                Ex s = call1(rnd(2) ? "sin" : "cos", bounded(1e6, depth - 1));
                s.mag = 1;
                Ex base = binop(dblConst(1.5), s, '+');
                Ex ex = bounded(3, depth - 1);
                r = call2(f, base, ex);
                r.mag = std::pow(2.5, 3) + 1;
            }
        } else if (f == "fabs") {
            Ex a = dexpr(depth - 1);
            r = call1(f, a);
            r.mag = a.mag;
        } else if (f == "atan2") {
            Ex a = bounded(1e6, depth - 1);
            double mn;
            Ex b = divisor(depth - 1, mn);
            r = call2(f, a, b);
            r.mag = 3.1416;
        } else {
            Ex a = bounded(1e6, depth - 1);
            double mn;
            Ex b = divisor(depth - 1, mn);
            r = call2(f, a, b);
            r.mag = b.mag;
        }
        return r;
    }

    // A call of a pure function of the program, nested in an expression.
    bool pureCall(int depth, Ex &r)
    {
        std::vector<Func *> cands;
        for (Func *f : funcs)
            if (f->pure && !f->isVoid && f != cur && mult * f->cost <= costLimit) cands.push_back(f);
        if (cands.empty()) return false;
        Func *f = cands[rnd(static_cast<int>(cands.size()))];
        std::string args, oargs;
        if (!callArgs(f, depth, args, oargs)) return false;
        f->calls++;
        cur->cost += mult * f->cost;
        r.c = f->name + "(" + args + ")";
        r.o = f->name + "(" + oargs + ")";
        r.t = f->ret;
        r.atom = true;
        r.mag = f->ret == TI ? static_cast<double>(intBound) : 1e3;
        r.lo = -intBound;
        r.hi = intBound;
        return true;
    }

    // The arguments of a call of f; false (with nothing generated) when no
    // array or struct fits a pointer or struct parameter.
    bool callArgs(Func *f, int depth, std::string &args, std::string &oargs)
    {
        std::vector<std::string> fixed(f->params.size());
        std::vector<Var *> touched;
        for (size_t i = 0; i < f->params.size(); i++) {
            const Var &p = f->params[i];
            if (p.kind == DPTR) {
                // An array (or part of one) of at least p.n1 elements.
                std::vector<std::pair<Var *, int>> cands;
                Var *self = nullptr;
                for (Var *v : visible()) {
                    if (writes.count(v->name) || v->t != TD) continue;
                    if (!p.readonly && (v->readonly || v->kind == INPUT)) continue;
                    if (v->kind == ARRAY1 && v->n1 >= p.n1 && v->vb <= p.vb) cands.push_back({v, v->n1 - p.n1});
                    if (v->kind == INPUT && nIn >= p.n1) cands.push_back({v, nIn - p.n1});
                    if (v->kind == DPTR && v->n1 >= p.n1 && v->vb <= p.vb) cands.push_back({v, 0});
                    // A scalar's address for one element read: also the
                    // variable the statement assigns (e += h(&e)).
                    if (v->kind == SCALAR && v->t == TD && p.readonly && p.n1 == 1 && v->vb <= p.vb) {
                        cands.push_back({v, -1});
                        if (v->name == lhsVar && chance(50)) self = v;
                    }
                }
                if (cands.empty()) return false;
                auto pick = self ? std::make_pair(self, -1) : cands[rnd(static_cast<int>(cands.size()))];
                Var *v = pick.first;
                touched.push_back(v);
                if (pick.second < 0) {
                    fixed[i] = "&" + v->name;
                    continue;
                }
                int off = rnd(pick.second + 1);
                std::string base = v->kind == INPUT ? "x" : v->name;
                if (off == 0) fixed[i] = base;
                else fixed[i] = chance(50) ? base + " + " + std::to_string(off) : "&" + base + "[" + std::to_string(off) + "]";
            } else if (p.kind == STRUCTV || p.kind == STRUCTP) {
                std::vector<Var *> cands;
                for (Var *v : visible())
                    if ((v->kind == STRUCTV || v->kind == STRUCTP) && !writes.count(v->name) &&
                        (p.kind == STRUCTV || p.readonly || !v->readonly))
                        cands.push_back(v);
                if (cands.empty()) return false;
                Var *v = cands[rnd(static_cast<int>(cands.size()))];
                touched.push_back(v);
                if (p.kind == STRUCTV) fixed[i] = v->kind == STRUCTV ? v->name : "*" + v->name;
                else fixed[i] = v->kind == STRUCTV ? "&" + v->name : v->name;
            }
        }
        for (Var *v : touched) {
            v->used = true;
            reads.insert(v->name);
        }
        for (size_t i = 0; i < f->params.size(); i++) {
            const Var &p = f->params[i];
            std::string a, oa;
            if (p.kind == SCALAR) {
                Ex e;
                if (p.t == TI && f->recursive) {
                    e = intConst(rnd(6));
                } else if (p.t == TI) {
                    if (on("int-param-active") && chance(15)) e = bounded(50, depth);
                    else e = intWithin(p.lo, p.hi, depth);
                } else {
                    e = bounded(p.argBound > 0 ? p.argBound : p.vb, depth);
                }
                a = e.c;
                oa = conv(e, p.t);
            } else {
                a = oa = fixed[i];
            }
            if (i) { args += ", "; oargs += ", "; }
            args += a;
            oargs += oa;
        }
        return true;
    }

    Ex dexpr(int depth)
    {
        Ex e;
        if (depth <= 0 || chance(25)) {
            int k = rnd(12);
            if (k < 5 && readScalar(TD, true, e)) return e;
            if (k < 7 && readElement(e)) return e;
            if (k == 7) {
                Ex i = intExpr(0);
                if (on("neg-cast") || chance(50)) {
                    e.c = "(double)" + paren(i, false);
                    e.o = "Dd(" + i.o + ")";
                    e.t = TD;
                    e.mag = i.mag;
                    e.atom = false;
                    if (on("neg-cast") && chance(40)) {
                        e.c = "-" + e.c;
                        e.o = "-" + e.o;
                    }
                    return e;
                }
                return i;
            }
            if (k == 8 && on("float") && on("untranslated") && chance(30)) return untranslatedFloat(0);
            if (k == 8 && on("float")) {
                Ex a;
                if (readScalar(TD, true, a, 1e30)) {
                    e.c = "(float)" + paren(a, false);
                    e.o = "Df(" + a.o + ")";
                    e.t = TF;
                    e.mag = a.mag * 1.001;
                    e.atom = false;
                    return e;
                }
            }
            double v = niceConsts[rnd(14)];
            if (chance(20)) v = -v;
            return dblConst(v, on("float") && chance(10) ? TF : TD);
        }
        Ex u;
        if (on("unsigned") && chance(8) && unsignedFactor(u)) return unsignedTimes(u, bounded(1e11, depth - 1));
        int k = rnd(20);
        if (k < 8) {
            static const char ops[] = {'+', '-', '*', '+', '-', '*', '+', '*'};
            char op = ops[k];
            Ex a = dexpr(depth - 1), b = dexpr(depth - 1);
            if (op == '*' && a.mag * b.mag > 1e12) op = '+';
            return binop(a, b, op);
        }
        if (k < 10) {
            Ex a = dexpr(depth - 1);
            double mn;
            Ex d = divisor(depth - 1, mn);
            Ex r = binop(a, d, '/');
            r.mag = a.mag / mn;
            return r;
        }
        if (k < 14) return intrinsic(depth);
        if (k < 16 && pureCall(depth - 1, e)) return e;
        if (k == 16) {
            if (on("cond-chain") && chance(30)) {
                // k1 ? a1 : k2 ? a2 : ... : an, built from the last arm:
                // each arm converts to the type of its own conditional.
                int arms = 2 + rnd(5);
                Ex r = dexpr(depth - 1);
                for (int i = 0; i < arms; i++) {
                    Ex cnd = cond(depth - 1);
                    r = conditional(cnd, dexpr(depth - 1), r);
                }
                return r;
            }
            Ex cnd = cond(depth - 1);
            Ex a = dexpr(depth - 1), b = dexpr(depth - 1);
            return conditional(cnd, a, b);
        }
        if (k == 17) {
            Ex a = dexpr(depth - 1);
            Ex r;
            r.t = a.t;
            r.c = "-" + paren(a, false);
            r.o = "-" + paren(a, true);
            r.mag = a.mag;
            r.atom = false;
            if (a.c[0] == '-') return a;
            bool isCast = a.c.compare(0, 8, "(double)") == 0 || a.c.compare(0, 7, "(float)") == 0;
            if (isCast && !on("neg-cast")) return a;
            return r;
        }
        if (k == 18 && on("comma")) {
            // (t = E1, E2) with a scratch variable nothing else reads.
            std::string s = fresh("cm");
            Ex a = dexpr(depth - 1);
            scratchC.push_back("double " + s + " = 0.0;");
            scratchO.push_back("Dd " + s + " = Dd(0.0);");
            Ex b;
            b.c = b.o = s;
            b.mag = a.mag;
            Ex rest = dexpr(depth - 1);
            Ex sum = binop(b, rest, rnd(2) ? '*' : '+');
            if (sum.mag > 1e12) sum = binop(b, rest, '+');
            Ex r;
            r.t = sum.t;
            r.c = "(" + s + " = " + a.c + ", " + sum.c + ")";
            r.o = "(" + s + " = " + conv(a, TD) + ", " + sum.o + ")";
            r.mag = sum.mag;
            r.atom = true;
            return r;
        }
        if (k == 19 && on("incdec-value")) {
            // v++ or --v on a local whose budget allows it, read nowhere
            // else in the full expression.
            std::vector<Var *> cands;
            for (auto &sc : scopes)
                for (Var *v : sc.vars)
                    if (v->kind == SCALAR && v->t != TI && !v->readonly && !v->global && v->budget >= mult &&
                        !reads.count(v->name) && !writes.count(v->name) && v->name != lhsVar)
                        cands.push_back(v);
            if (!cands.empty()) {
                Var *v = cands[rnd(static_cast<int>(cands.size()))];
                v->budget -= mult;
                v->used = true;
                writes.insert(v->name);
                static const char *forms[] = {"%s++", "%s--", "++%s", "--%s"};
                char buf[128];
                std::snprintf(buf, sizeof buf, forms[rnd(4)], v->name.c_str());
                Ex r;
                r.c = r.o = buf;
                r.t = v->t;
                r.mag = v->vb;
                r.atom = false;
                return r;
            }
        }
        return intrinsic(depth);
    }

    // cnd ? a : b, of the usual arithmetic conversion of a and b. As the
    // else arm of another, it is not parenthesized: a chain reads as users
    // write it.
    Ex conditional(const Ex &cnd, const Ex &a, const Ex &b)
    {
        Ty t = std::max(a.t, b.t);
        Ex r;
        r.t = t;
        r.atom = false;
        r.c = paren(cnd, false) + " ? " + paren(a, false) + " : " + (b.isCond ? b.c : paren(b, false));
        Ex ao = a, bo = b;
        ao.o = conv(a, t);
        bo.o = conv(b, t);
        if (a.t != t) ao.atom = true;
        if (b.t != t) bo.atom = true;
        r.o = paren(cnd, true) + " ? " + paren(ao, true) + " : " + paren(bo, true);
        r.mag = std::max(a.mag, b.mag);
        r.isCond = true;
        return r;
    }

    // A float value of library calls that tavo does not translate (floorf,
    // ceilf, truncf) of float arguments: the original computes in float.
    Ex untranslatedTerm(int depth)
    {
        static const char *fs[] = {"floorf", "ceilf", "truncf"};
        std::string f = fs[rnd(3)];
        Ex a = bounded(1e3, depth);
        Ex k = dblConst(niceConsts[rnd(14)] * 8, TF);
        // The oracle's conversion is a call, never in parentheses: (Df(a)) * k
        // would read as a cast of *k.
        std::string ca = a.t == TF ? paren(a, false) : "(float)" + paren(a, false);
        std::string oa = a.t == TF ? paren(a, true) : conv(a, TF);
        Ex r;
        r.t = TF;
        r.c = f + "(" + ca + " * " + k.c + ")";
        r.o = "dt_" + f + "(" + oa + " * " + k.o + ")";
        r.mag = a.mag * k.mag + 1;
        r.atom = true;
        return r;
    }

    // Two such values in one float operation (fabsf(a) + fabsf(b)): in the
    // translation both operands are active temporaries, holding doubles.
    Ex untranslatedFloat(int depth)
    {
        Ex a = untranslatedTerm(depth), b = untranslatedTerm(depth);
        switch (rnd(4)) {
        case 0: return binop(a, b, '+');
        case 1: return binop(a, b, '-');
        case 2: return binop(a, binop(b, dblConst(1.0 / 64, TF), '*'), '*');
        default: {
            Ex q = binop(b, dblConst(7.0, TF), '/');
            q.mag = b.mag / 7;
            return binop(a, q, '+');
        }
        }
    }

    // ------------------------------------------------------- statements

    int exprDepth() { return 1 + rnd(3); }

    void beginStmt(const std::string &lhs = "")
    {
        reads.clear();
        writes.clear();
        lhsVar = lhs;
    }

    // A new local, initialized.
    // ------------------------------------------------------ typedef names

    // The file-level typedefs of "typedef-names", in the C text or the
    // oracle's (where they name the dual numbers): double, const double, a
    // pointer to double and an array of two, each also through a typedef
    // of the typedef.
    static std::string typedefDecls(bool oracle)
    {
        std::string d = oracle ? "Dd" : "double";
        return "typedef " + d + " real_t;\ntypedef real_t real2_t;\ntypedef const real2_t creal_t;\n" +
               "typedef " + d + " *dptr_t;\ntypedef dptr_t dptr2_t;\n" + "typedef " + d +
               " pair_t[2];\ntypedef pair_t pair2_t;\n\n";
    }

    // A double variable's type written through one of its names, at times:
    // tn and on_ are the C and oracle types, quals "const " or empty (a
    // const one may take the name of the const type instead).
    void namedDouble(std::string &quals, std::string &tn, std::string &on_)
    {
        if (!on("typedef-names") || chance(50)) return;
        static const char *names[] = {"real_t", "real2_t"};
        if (!quals.empty() && chance(50)) {
            quals.clear();
            tn = on_ = "creal_t";
            return;
        }
        tn = on_ = names[rnd(2)];
    }

    // An array of two doubles declared through its type name, at times.
    void namedPair(const std::string &name, std::string &c, std::string &o)
    {
        if (!on("typedef-names") || chance(50)) return;
        c = o = std::string(chance(50) ? "pair_t " : "pair2_t ") + name;
    }

    // A pointer to double declared through its type name, at times.
    void namedPointer(const std::string &name, std::string &c, std::string &o)
    {
        if (!on("typedef-names") || chance(50)) return;
        c = o = std::string(chance(50) ? "dptr_t " : "dptr2_t ") + name;
    }

    void declStmt()
    {
        if ((on("init-elide") || on("init-designated")) && chance(6)) return tableStmt();
        if (on("unsigned") && chance(8)) {
            // An unsigned count in [1, 9] from the int values.
            Var *v = newVar();
            v->kind = UNSIGNED;
            v->t = TI;
            v->ctype = unsignedType();
            v->name = fresh("u");
            beginStmt(v->name);
            Ex e = intWithin(-4, 4, exprDepth());
            v->lo = e.lo + 5;
            v->hi = e.hi + 5;
            line(v->ctype + " " + v->name + " = " + paren(e, false) + " + 5;",
                 v->ctype + " " + v->name + " = " + paren(e, true) + " + 5;");
            declare(v);
            return;
        }
        int k = rnd(10);
        bool fl = on("float") && chance(20);
        if (k < 5) {
            Var *v = newVar();
            v->t = fl ? TF : (chance(25) ? TI : TD);
            v->name = fresh(v->t == TI ? "k" : (v->t == TF ? "f" : "d"));
            beginStmt(v->name);
            Ex e;
            std::string tn = v->t == TI ? "int" : (v->t == TF ? "float" : "double");
            std::string on_ = v->t == TI ? "int" : (v->t == TF ? "Df" : "Dd");
            if (v->t == TI) {
                e = intWithin(-intBound / 2, intBound / 2, exprDepth());
                v->lo = -intBound;
                v->hi = intBound;
                v->budget = intBound / 2;
            } else {
                // A float fed by untranslated calls, as users write it.
                if (v->t == TF && on("untranslated") && chance(40))
                    e = squash(untranslatedFloat(exprDepth() - 1), 1e6);
                else
                    e = squash(dexpr(exprDepth()), 1e6);
                v->vb = std::max(10.0, e.mag * 4);
                v->budget = v->vb / 2;
                if (e.t == TI) {
                    e.mag = static_cast<double>(std::max(std::labs(e.lo), std::labs(e.hi)));
                }
            }
            std::string quals;
            if (on("const-split") && chance(10)) {
                quals = "const ";
                v->readonly = true;
            }
            if (v->t == TD) namedDouble(quals, tn, on_);
            if (on("scalar-brace") && chance(5))
                line(quals + tn + " " + v->name + " = {" + e.c + "};", quals + on_ + " " + v->name + " = {" + conv(e, v->t) + "};");
            else
                line(quals + tn + " " + v->name + " = " + e.c + ";", quals + on_ + " " + v->name + " = " + conv(e, v->t) + ";");
            declare(v);
            return;
        }
        if (k < 7) {
            // An array with its initializer list.
            Var *v = newVar();
            bool two = on("array2d") && chance(30);
            v->kind = two ? ARRAY2 : ARRAY1;
            v->t = TD;
            v->n1 = two ? 2 + rnd(2) : 2 + rnd(5);
            v->n2 = two ? 2 + rnd(3) : 0;
            v->vb = arrayBound;
            v->budget = arrayBound / 2;
            v->name = fresh("a");
            beginStmt(v->name);
            std::string lc, lo;
            auto elem = [&](std::string &ec, std::string &eo) {
                Ex e;
                if (on("init-list-expr") && chance(50)) e = bounded(arrayBound / 2, 2);
                else if (chance(40) && readScalar(TD, true, e, arrayBound / 2)) {}
                else e = dblConst(niceConsts[rnd(14)] * (chance(20) ? -1 : 1));
                ec = e.c;
                eo = conv(e, TD);
            };
            int rows = two ? v->n1 : 1, cols = two ? v->n2 : v->n1;
            int given = two ? rows : cols;
            if (!two && chance(25)) given = 1 + rnd(cols);  // the rest are zeros
            for (int r = 0; r < rows; r++) {
                std::string rc, ro;
                int n = two ? cols : given;
                for (int cI = 0; cI < n; cI++) {
                    std::string ec, eo;
                    elem(ec, eo);
                    rc += (cI ? ", " : "") + ec;
                    ro += (cI ? ", " : "") + eo;
                }
                if (two) {
                    lc += (r ? ", " : "") + std::string("{") + rc + "}";
                    lo += (r ? ", " : "") + std::string("{") + ro + "}";
                } else {
                    lc = rc;
                    lo = ro;
                }
            }
            std::string dims = "[" + std::to_string(v->n1) + "]" + (two ? "[" + std::to_string(v->n2) + "]" : "");
            std::string dc = "double " + v->name + dims, dor = "Dd " + v->name + dims;
            if (!two && v->n1 == 2) namedPair(v->name, dc, dor);
            line(dc + " = {" + lc + "};", dor + " = {" + lo + "};");
            declare(v);
            return;
        }
        if (k < 8 && on("struct")) {
            Var *v = newVar();
            v->kind = STRUCTV;
            v->t = TD;
            v->vb = arrayBound;
            v->budget = arrayBound / 2;
            v->name = fresh("s");
            beginStmt(v->name);
            std::string lc, lo;
            for (int m = 0; m < structDoubles; m++) {
                Ex e;
                if (on("init-list-expr")) e = bounded(arrayBound / 2, 1);
                else if (!readScalar(TD, true, e, arrayBound / 2)) e = dblConst(niceConsts[rnd(14)]);
                lc += e.c + ", ";
                lo += conv(e, TD) + ", ";
            }
            lc += "{";
            lo += "{";
            for (int m = 0; m < 3; m++) {
                Ex e = dblConst(niceConsts[rnd(14)]);
                lc += (m ? ", " : "") + e.c;
                lo += (m ? ", " : "") + e.o;
            }
            Ex ki = on("init-list-expr") ? intWithin(-intBound, intBound, 1) : intConst(rnd(9) - 4);
            lc += "}, " + ki.c + ", 0.5f";
            lo += "}, " + ki.o + ", Df(0.5f)";
            line("struct S " + v->name + " = {" + lc + "};", "S " + v->name + " = {" + lo + "};");
            declare(v);
            if (chance(40)) {
                Var *p = newVar();
                p->kind = STRUCTP;
                p->t = TD;
                p->vb = arrayBound;
                p->name = fresh("ps");
                line("struct S *" + p->name + " = &" + v->name + ";", "S *" + p->name + " = &" + v->name + ";");
                declare(p);
            }
            return;
        }
        if (k < 9 && on("pointer")) {
            std::vector<Var *> arrs;
            for (Var *v : visible())
                if (v->kind == ARRAY1 && !v->global) arrs.push_back(v);
            if (arrs.empty()) return declStmt();
            Var *a = arrs[rnd(static_cast<int>(arrs.size()))];
            Var *p = newVar();
            p->kind = DPTR;
            p->t = TD;
            p->vb = a->vb;
            int off = rnd(a->n1);
            p->n1 = a->n1 - off;
            p->readonly = a->readonly;
            p->name = fresh("p");
            a->used = true;
            std::string init = off ? (chance(50) ? a->name + " + " + std::to_string(off) : "&" + a->name + "[" + std::to_string(off) + "]") : a->name;
            std::string pc = "double *" + p->name, po = "Dd *" + p->name;
            namedPointer(p->name, pc, po);
            line(pc + " = " + init + ";", po + " = " + init + ";");
            declare(p);
            return;
        }
        if (k < 10 && on("cast-ptr") && chance(30)) {
            // User data behind a void pointer, read through a cast, as
            // callbacks do.
            std::vector<Var *> arrs;
            for (Var *v : visible())
                if (v->kind == ARRAY1 && v->t == TD) arrs.push_back(v);
            if (!arrs.empty()) {
                Var *a = arrs[rnd(static_cast<int>(arrs.size()))];
                a->used = true;
                std::string vp = fresh("vp");
                line("void *" + vp + " = " + a->name + ";", "void *" + vp + " = " + a->name + ";");
                Var *v = newVar();
                v->name = fresh("d");
                v->vb = 4 * a->vb;
                v->budget = v->vb / 2;
                int i = rnd(a->n1);
                std::string rd = i ? "((double *)" + vp + ")[" + std::to_string(i) + "]" : "*(double *)" + vp;
                std::string ord = i ? "((Dd *)" + vp + ")[" + std::to_string(i) + "]" : "*(Dd *)" + vp;
                line("double " + v->name + " = " + rd + ";", "Dd " + v->name + " = " + ord + ";");
                declare(v);
                return;
            }
        }
        if (k < 10 && on("fnptr-lib") && on("value-params") && chance(50)) {
            static const char *fs[] = {"sin", "cos", "atan", "tanh"};
            Var *p = newVar();
            p->kind = FNPTR;
            p->name = fresh("fp");
            std::string f = fs[rnd(4)];
            line("double (*" + p->name + ")(double) = " + f + ";", "Dd (*" + p->name + ")(Dd) = " + f + ";");
            declare(p);
            fnptrUse(p);
            return;
        }
        if (k < 10 && on("fnptr") && on("value-params")) {
            std::vector<Func *> cands;
            for (Func *f : funcs)
                if (f->pure && f->ret == TD && f->params.size() == 1 && f->params[0].kind == SCALAR &&
                    f->params[0].t == TD)
                    cands.push_back(f);
            if (!cands.empty()) {
                Func *f = cands[rnd(static_cast<int>(cands.size()))];
                Var *p = newVar();
                p->kind = FNPTR;
                p->name = fresh("fp");
                p->vb = f->params[0].vb;
                f->calls++;
                line("double (*" + p->name + ")(double) = " + f->name + ";", "Dd (*" + p->name + ")(Dd) = " + f->name + ";");
                declare(p);
                fnptrUse(p);
                return;
            }
        }
        return declStmt();
    }

    // The function pointer p called once, into a new local.
    void fnptrUse(Var *p)
    {
        p->used = true;
        Var *v = newVar();
        v->name = fresh("d");
        v->vb = 1e3;
        v->budget = 1e3 - 2;
        beginStmt(v->name);
        Ex a = bounded(p->vb ? std::min(p->vb, 1.0) : 1.0, 2);
        line("double " + v->name + " = " + p->name + "(" + a.c + ");",
             "Dd " + v->name + " = " + p->name + "(" + conv(a, TD) + ");");
        declare(v);
    }

    // An lvalue that may be assigned: its texts, type, bound, and the
    // variable whose budget it spends.
    struct LV {
        std::string c, o;
        Ty t = TD;
        double vb = 0;
        long lo = 0, hi = 0;
        Var *v = nullptr;
        bool accum = true;  // += may be used (a local written in this call only)
    };
    bool pickLvalue(LV &lv)
    {
        std::vector<Var *> cands;
        for (Var *v : visible()) {
            if (v->readonly || v->kind == INPUT || v->kind == LOOPVAR || v->kind == FNPTR || v->kind == UNSIGNED) continue;
            if (v->global && cur->pure) continue;
            if ((v->kind == DPTR || v->kind == STRUCTP) && cur->pure && v->persistent) continue;
            cands.push_back(v);
        }
        if (cands.empty()) return false;
        Var *v = cands[rnd(static_cast<int>(cands.size()))];
        lv.v = v;
        lv.t = v->t;
        lv.vb = v->vb;
        lv.lo = v->lo;
        lv.hi = v->hi;
        lv.accum = !v->global && !v->persistent;
        beginStmt(v->name);
        switch (v->kind) {
        case SCALAR:
            lv.c = lv.o = v->name;
            break;
        case ARRAY1:
            lv.c = lv.o = v->name + "[" + index(v->n1) + "]";
            break;
        case ARRAY2:
            lv.c = lv.o = v->name + "[" + index(v->n1) + "][" + index(v->n2) + "]";
            break;
        case DPTR:
            lv.c = lv.o = v->n1 == 1 || chance(40) ? "*" + v->name : v->name + "[" + index(v->n1) + "]";
            break;
        case STRUCTV:
        case STRUCTP: {
            std::string sel = v->kind == STRUCTV ? "." : "->";
            int m = rnd(3);
            lv.c = lv.o = m < 2 ? v->name + sel + "d" + std::to_string(m) : v->name + sel + "w[" + index(3) + "]";
            break;
        }
        default:
            return false;
        }
        return true;
    }

    void assignStmt()
    {
        LV lv;
        if (!pickLvalue(lv)) return declStmt();
        int d = exprDepth();
        if (lv.t == TI) {
            int k = rnd(4);
            if (k == 0 && lv.accum && lv.v->budget >= mult) {
                lv.v->budget -= mult;
                const char *op = rnd(2) ? "++;" : "--;";
                line(lv.c + op, lv.o + op);
                return;
            }
            long lim = std::min(9L, static_cast<long>(lv.v->budget / mult));
            if (k == 1 && lv.accum && lim >= 1) {
                Ex e = intWithin(-lim, lim, d);
                double cost = mult * e.mag;
                {
                    lv.v->budget -= cost;
                    line(lv.c + " += " + e.c + ";", lv.o + " += " + e.o + ";");
                    return;
                }
            }
            if (k == 2) {
                Ex e = intWithin(-intBound / 2, intBound / 2, d);
                long m = 3 + rnd(20);
                line(lv.c + " = (" + lv.c + " + " + e.c + ") % " + std::to_string(m) + ";",
                     lv.o + " = (" + lv.o + " + " + e.o + ") % " + std::to_string(m) + ";");
                return;
            }
            Ex e = intWithin(-intBound / 2, intBound / 2, d);
            line(lv.c + " = " + e.c + ";", lv.o + " = " + conv(e, TI) + ";");
            return;
        }
        std::string tn = lv.t == TF ? "Df" : "Dd";
        int k = rnd(8);
        double lim = lv.v->budget / mult;
        if (k <= 1 && lv.accum && lim >= 0.1) {
            Ex e, u;
            if (on("unsigned") && chance(30) && unsignedFactor(u)) e = unsignedTimes(u, bounded(lim / u.mag, d));
            else e = bounded(lim, d);
            double cost = mult * e.mag;
            {
                lv.v->budget -= cost;
                const char *op = k == 0 ? " += " : " -= ";
                line(lv.c + op + e.c + ";", compound(lv, op, e));
                return;
            }
        }
        if (k == 2 && lv.accum && lv.v->budget >= mult && lv.v->kind == SCALAR) {
            lv.v->budget -= mult;
            const char *op = rnd(2) ? "++" : "--";
            line(rnd(2) ? lv.c + op + ";" : op + lv.c + ";", lv.o + op + ";");
            return;
        }
        if (k == 3) {
            // *= by something of magnitude at most 1.
            Ex e = bounded(1.0, d);
            line(lv.c + " *= " + e.c + ";", compound(lv, " *= ", e));
            return;
        }
        if (k == 4) {
            double mn;
            Ex e = divisor(d - 1, mn, true);
            {
                line(lv.c + " /= " + e.c + ";", compound(lv, " /= ", e));
                return;
            }
        }
        if (k == 5) {
            // A contraction of the old value.
            Ex e = bounded(lv.vb / 4, d);
            Ex self;
            self.c = lv.c;
            self.o = lv.o;
            self.t = lv.t;
            self.mag = lv.vb;
            Ex r = binop(binop(dblConst(0.5), self, '*'), e, rnd(2) ? '+' : '-');
            line(lv.c + " = " + r.c + ";", lv.o + " = " + conv(r, lv.t) + ";");
            return;
        }
        Ex e = bounded(lv.vb / 2, d);
        line(lv.c + " = " + e.c + ";", lv.o + " = " + conv(e, lv.t) + ";");
    }

    // The right operand of a compound assignment in the oracle: C computes
    // a op= e as a = a op e in the wider type, then converts back.
    std::string compound(const LV &lv, const char *op, const Ex &e)
    {
        if (lv.t == TF && e.t == TD) {
            std::string bin = std::string(op).substr(1, 1);
            return lv.o + " = Df(Dd(" + lv.o + ") " + bin + " " + paren(e, true) + ");";
        }
        return lv.o + op + conv(e, lv.t) + ";";
    }

    void ifStmt(int nest)
    {
        beginStmt();
        Ex cnd = cond(2);
        line("if (" + cnd.c + ") {", "if " + oracleCond(cnd) + " {");
        budgetLeft++;
        block(nest + 1, 1 + rnd(4));
        int arms = rnd(3);
        for (int a = 0; a < arms; a++) {
            beginStmt();
            Ex c2 = cond(1);
            line("} else if (" + c2.c + ") {", "} else if " + oracleCond(c2) + " {");
            block(nest + 1, 1 + rnd(3));
        }
        if (chance(50)) {
            line("} else {", "} else {");
            budgetLeft++;
            block(nest + 1, 1 + rnd(3));
        }
        line("}", "}");
        budgetLeft++;
    }

    // Variables declared ahead of the next block's statements (a switch's
    // head variable, assigned at the start of each case).
    std::vector<Var *> pendingVars;

    void switchStmt(int nest)
    {
        beginStmt();
        Ex e = intExpr(2);
        // A variable declared ahead of the first case, where control never
        // passes: each case assigns it before reading it. C++ may not jump
        // over its declaration, so the oracle declares it around the switch.
        Var *head = nullptr;
        if (on("switch-head") && chance(30)) {
            head = newVar();
            head->name = fresh("sh");
            head->vb = 1e3;
            line("{", "{");
            indent += "    ";
            line("", "Dd " + head->name + ";");
            indent.resize(indent.size() - 4);
            line("switch (" + e.c + ") {", "switch (" + e.o + ") {");
            line("    double " + head->name + ";", "");
        } else {
            line("switch (" + e.c + ") {", "switch (" + e.o + ") {");
        }
        int cases = 1 + rnd(4);
        std::set<long> used;
        for (int i = 0; i < cases; i++) {
            long v = e.lo + rnd(static_cast<int>(std::min(e.hi - e.lo + 1, 12L)));
            if (used.count(v)) continue;
            used.insert(v);
            line("case " + std::to_string(v) + ": {", "case " + std::to_string(v) + ": {");
            budgetLeft++;
            headAssign(head);
            block(nest + 1, 1 + rnd(3));
            if (on("fallthrough") && chance(25) && i + 1 < cases) {
                line("}", "}");
                line("    /* fall through */", "    /* fall through */");
                budgetLeft += 2;
            } else {
                line("    break;", "    break;");
                line("}", "}");
                budgetLeft += 2;
            }
        }
        if (chance(60)) {
            line("default: {", "default: {");
            budgetLeft++;
            headAssign(head);
            block(nest + 1, 1 + rnd(2));
            line("    break;", "    break;");
            line("}", "}");
            budgetLeft += 2;
        }
        line("}", "}");
        budgetLeft++;
        if (head) line("}", "}");
    }

    // The switch's head variable given a value at the start of a case, and
    // visible to the case's block.
    void headAssign(Var *head)
    {
        if (!head) return;
        beginStmt(head->name);
        Ex a = bounded(head->vb / 2, 2);
        head->budget = head->vb / 2;
        head->used = false;
        line("    " + head->name + " = " + a.c + ";", "    " + head->name + " = " + conv(a, TD) + ";");
        pendingVars.push_back(head);
    }

    // A loop made of a backward goto to a label before a declaration of its
    // block: each pass creates the variable anew.
    void gotoLoopStmt(int nest)
    {
        int id = uid++;
        std::string i = "i_" + std::to_string(id), lbl = "back_" + std::to_string(id);
        int trips = 1 + rnd(mult >= 16 ? 2 : 4);
        Var *lv = newVar();
        lv->name = i;
        lv->kind = LOOPVAR;
        lv->t = TI;
        lv->lo = 0;
        lv->hi = trips - 1;
        loopVars.push_back(i);
        line(i + " = 0;", i + " = 0;");
        line("{", "{");
        std::string savedIndent = indent;
        indent += "    ";
        line(lbl + ":;", lbl + ":;");
        scopes.emplace_back();
        declare(lv);
        activeCounters.push_back(id);
        double saved = mult;
        mult *= trips;
        Var *v = newVar();
        v->name = fresh("gd");
        beginStmt(v->name);
        Ex e = squash(dexpr(exprDepth()), 1e3);
        v->vb = std::max(10.0, e.mag * 4);
        v->budget = v->vb / 2;
        line("double " + v->name + " = " + e.c + ";", "Dd " + v->name + " = " + conv(e, TD) + ";");
        declare(v);
        int body = 1 + rnd(std::min(4, std::max(1, budgetLeft)));
        for (int k = 0; k < body && budgetLeft > 0; k++) stmt(nest + 1);
        flushScope();
        line("if (++" + i + " < " + std::to_string(trips) + ")", "if (++" + i + " < " + std::to_string(trips) + ")");
        line("    goto " + lbl + ";", "    goto " + lbl + ";");
        mult = saved;
        activeCounters.pop_back();
        scopes.pop_back();
        indent = savedIndent;
        line("}", "}");
    }

    void loopStmt(int nest)
    {
        int id = uid++;
        std::string i = "i_" + std::to_string(id);
        int trips = 1 + rnd(mult >= 16 ? 2 : 6);
        int form = rnd(4);
        Var *lv = newVar();
        lv->name = i;
        lv->kind = LOOPVAR;
        lv->t = TI;
        if (on("unsigned") && form != 1 && chance(30)) {
            // An unsigned counter (never counting down to -1), read as an
            // index and as a factor of floating values only.
            lv->ctype = unsignedType();
            scratchC.push_back(lv->ctype + " " + i + ";");
            scratchO.push_back(lv->ctype + " " + i + ";");
        } else {
            loopVars.push_back(i);
        }
        std::string n = std::to_string(trips);
        if (form == 0) {
            line("for (" + i + " = 0; " + i + " < " + n + "; " + i + "++) {", "for (" + i + " = 0; " + i + " < " + n + "; " + i + "++) {");
            lv->lo = 0;
            lv->hi = trips - 1;
        } else if (form == 1) {
            line("for (" + i + " = " + std::to_string(trips - 1) + "; " + i + " >= 0; " + i + "--) {",
                 "for (" + i + " = " + std::to_string(trips - 1) + "; " + i + " >= 0; " + i + "--) {");
            lv->lo = 0;
            lv->hi = trips - 1;
        } else if (form == 2) {
            // The counter steps first, so that continue cannot skip it.
            line(i + " = 0;", i + " = 0;");
            line("while (" + i + " < " + n + ") {", "while (" + i + " < " + n + ") {");
            line("    " + i + "++;", "    " + i + "++;");
            lv->lo = 1;
            lv->hi = trips;
        } else {
            line(i + " = 0;", i + " = 0;");
            line("do {", "do {");
            lv->lo = 0;
            lv->hi = trips - 1;
        }
        scopes.emplace_back();
        declare(lv);
        activeCounters.push_back(id);
        double saved = mult;
        mult *= trips;
        loopDepth++;
        std::string savedIndent = indent;
        indent += "    ";
        int body = 1 + rnd(std::min(6, std::max(1, budgetLeft)));
        for (int s = 0; s < body && budgetLeft > 0; s++) {
            if (chance(12)) {
                beginStmt();
                Ex cnd = cond(1);
                const char *what = rnd(2) ? "break;" : "continue;";
                line("if (" + cnd.c + ")", "if " + oracleCond(cnd));
                line(std::string("    ") + what, std::string("    ") + what);
            } else {
                stmt(nest + 1);
            }
        }
        flushScope();
        indent = savedIndent;
        loopDepth--;
        mult = saved;
        activeCounters.pop_back();
        scopes.pop_back();
        if (form == 3) line("} while (++" + i + " < " + n + ");", "} while (++" + i + " < " + n + ");");
        else line("}", "}");
    }

    // A call of an impure function as a statement.
    void callStmt()
    {
        std::vector<Func *> cands;
        for (Func *f : funcs)
            if (!f->pure && f != cur && mult * f->cost <= costLimit) cands.push_back(f);
        if (cands.empty() || cur->pure) return assignStmt();
        Func *f = cands[rnd(static_cast<int>(cands.size()))];
        beginStmt();
        if (f->isVoid || chance(30)) {
            std::string a, oa;
            if (!callArgs(f, 1, a, oa)) return assignStmt();
            f->calls++;
            cur->cost += mult * f->cost;
            line(f->name + "(" + a + ");", f->name + "(" + oa + ");");
            return;
        }
        LV lv;
        if (!pickLvalue(lv) || lv.t == TI) return assignStmt();
        std::string a, oa;
        if (!callArgs(f, 1, a, oa)) return assignStmt();
        f->calls++;
        cur->cost += mult * f->cost;
        // The results are bounded by 1e3; a smaller bound takes atan.
        Ex r;
        r.c = f->name + "(" + a + ")";
        r.o = f->name + "(" + oa + ")";
        r.t = f->ret;
        r.mag = f->ret == TI ? intBound : 1e3;
        if (r.mag > lv.vb / 2) {
            Ex s = call1("atan", r);
            line(lv.c + " = " + s.c + ";", lv.o + " = " + conv(s, lv.t) + ";");
        } else {
            line(lv.c + " = " + r.c + ";", lv.o + " = " + conv(r, lv.t) + ";");
        }
    }

    void commaStmt()
    {
        LV a, b;
        if (!pickLvalue(a)) return assignStmt();
        std::string an = a.v->name;
        if (!pickLvalue(b) || b.v->name == an) return assignStmt();
        // Each element is a full assignment of its own; both are sequenced.
        beginStmt(an);
        Ex ea = a.t == TI ? intWithin(-intBound / 2, intBound / 2, 2) : bounded(a.vb / 2, 2);
        beginStmt(b.v->name);
        Ex eb = b.t == TI ? intWithin(-intBound / 2, intBound / 2, 2) : bounded(b.vb / 2, 2);
        line(a.c + " = " + ea.c + ", " + b.c + " = " + eb.c + ";",
             a.o + " = " + conv(ea, a.t) + ", " + b.o + " = " + conv(eb, b.t) + ";");
    }

    // Values formatted by the program's variadic function into a buffer
    // and read back with strtod into a new local: the floating values of
    // the variadic part are passed as values.
    bool usesVariadic = false, usesStdio = false;
    // Some programs read with sscanf, which tavo refuses for active data.
    bool scanProgram = false;
    // e made floating, for a %g of a variadic part.
    Ex floating(Ex e)
    {
        if (e.t != TI) return e;
        e.c = "(double)" + paren(e, false);
        e.o = "Dd(" + e.o + ")";
        e.t = TD;
        e.atom = false;
        return e;
    }
    void variadicStmt()
    {
        usesVariadic = usesStdio = true;
        beginStmt();
        std::string b = fresh("b"), e = fresh("e");
        Ex a1 = floating(bounded(1e6, 2)), k = intWithin(-intBound / 2, intBound / 2, 1), a2 = floating(bounded(1e6, 2));
        // A float in the variadic part is promoted to double.
        auto val = [](const Ex &x) { return x.t == TI ? x.o : "dt_val(" + x.o + ")"; };
        line("char " + b + "[96];", "char " + b + "[96];");
        line("char *" + e + ";", "char *" + e + ";");
        Var *v = newVar();
        v->name = fresh("d");
        v->vb = 4 * (a1.mag + a2.mag + intBound + 1e3);
        v->budget = v->vb / 2;
        std::string call = "vfmt(" + b + ", sizeof " + b + ", ";
        if (on("value-params")) {
            // The variadic function has an active parameter of its own.
            Ex s = bounded(1e3, 1);
            line("double " + v->name + " = " + call + s.c + ", \"%.17g %d %.17g\", " + a1.c + ", " + k.c + ", " + a2.c + ");",
                 "Dd " + v->name + " = " + call + conv(s, TD) + ", \"%.17g %d %.17g\", " + val(a1) + ", " + val(k) + ", " + val(a2) + ");");
            line(v->name + " += strtod(" + b + ", &" + e + ");", v->name + " += Dd(strtod(" + b + ", &" + e + "));");
        } else {
            line(call + "\"%.17g %d %.17g\", " + a1.c + ", " + k.c + ", " + a2.c + ");",
                 call + "\"%.17g %d %.17g\", " + val(a1) + ", " + val(k) + ", " + val(a2) + ");");
            line("double " + v->name + " = strtod(" + b + ", &" + e + ");", "Dd " + v->name + " = Dd(strtod(" + b + ", &" + e + "));");
        }
        line(v->name + " += 0.5 * strtod(" + e + ", &" + e + ");", v->name + " += Dd(0.5 * strtod(" + e + ", &" + e + "));");
        line(v->name + " -= 0.25 * strtod(" + e + ", NULL);", v->name + " -= Dd(0.25 * strtod(" + e + ", NULL));");
        declare(v);
    }

    // One or two floating lvalues read with sscanf from a buffer that
    // snprintf filled with values of the program: the values read, with
    // zero derivatives.
    void sscanfStmt()
    {
        LV a, b;
        if (!pickLvalue(a) || a.t == TI) return assignStmt();
        bool two = chance(40);
        std::string an = a.v->name;
        if (two && (!pickLvalue(b) || b.t == TI || b.v->name == an)) two = false;
        usesStdio = true;
        beginStmt();
        std::string buf = fresh("b");
        Ex ea = floating(bounded(a.vb / 2, 2)), eb;
        if (two) eb = floating(bounded(b.vb / 2, 2));
        auto val = [](const Ex &x) { return x.t == TI ? x.o : "dt_val(" + x.o + ")"; };
        auto fmt = [](const LV &l) { return l.t == TF ? "%f" : "%lf"; };
        line("char " + buf + "[64];", "char " + buf + "[64];");
        std::string sc = two ? "\"%.17g %.17g\", " + ea.c + ", " + eb.c : "\"%.17g\", " + ea.c;
        std::string so = two ? "\"%.17g %.17g\", " + val(ea) + ", " + val(eb) : "\"%.17g\", " + val(ea);
        line("snprintf(" + buf + ", sizeof " + buf + ", " + sc + ");", "snprintf(" + buf + ", sizeof " + buf + ", " + so + ");");
        std::string f = std::string(fmt(a)) + (two ? std::string(" ") + fmt(b) : "");
        std::string ta = a.t == TF ? "float" : "double", tb = b.t == TF ? "float" : "double";
        std::string wa = a.t == TF ? "Df" : "Dd", wb = b.t == TF ? "Df" : "Dd";
        std::string args = "&" + a.c + (two ? ", &" + b.c : "");
        std::string n = two ? "2" : "1";
        line("if (sscanf(" + buf + ", \"" + f + "\", " + args + ") != " + n + ")",
             "{ " + ta + " t0_ = 0; " + tb + " t1_ = 0; if (sscanf(" + buf + ", \"" + f + "\", &t0_" + (two ? ", &t1_" : "") +
                 ") != " + n + ") t0_ = 0;");
        line("    " + a.c + " = 0.0;", "  " + a.o + " = " + wa + "(t0_);" + (two ? " " + b.o + " = " + wb + "(t1_);" : " (void)t1_;") + " }");
    }

    void stmt(int nest)
    {
        int k = rnd(100);
        if (on("variadic") && chance(3)) return variadicStmt();
        if (scanProgram && chance(3)) return sscanfStmt();
        if (nest < 3 && k < 10) return loopStmt(nest);
        if (nest < 3 && k < 18) return ifStmt(nest);
        if (nest < 3 && k < 21 && on("switch")) return switchStmt(nest);
        if (nest < 3 && k < 23 && on("goto-back")) return gotoLoopStmt(nest);
        if (k < 34) return declStmt();
        if (k < 40) return callStmt();
        if (k < 42 && on("comma-stmt")) return commaStmt();
        if (k < 43 && on("void-cast")) {
            beginStmt();
            Ex a = bounded(1e6, 1);
            line("(void)sin(" + a.c + ");", "(void)sin(" + conv(a, TD) + ");");
            return;
        }
        assignStmt();
    }

    // A braced block of about n statements (the braces written by the caller).
    void block(int nest, int n, bool scoped = true)
    {
        std::string savedIndent = indent;
        indent += "    ";
        (void)scoped;
        scopes.emplace_back();
        for (Var *v : pendingVars) declare(v);
        pendingVars.clear();
        for (int s = 0; s < n && budgetLeft > -20; s++) stmt(nest);
        flushScope();
        scopes.pop_back();
        indent = savedIndent;
    }

    // -------------------------------------------------------- functions

    // A read of v, of magnitude at most 2; false for what is not read so.
    bool unusedTerm(Var *v, Ex &s)
    {
        if (v->used || v->kind == LOOPVAR) return false;
        v->used = true;
        Ex e;
        e.mag = v->vb;
        e.t = v->t;
        switch (v->kind) {
        case SCALAR:
            e.c = e.o = v->name;
            if (v->t == TI) e.mag = static_cast<double>(std::max(std::labs(v->lo), std::labs(v->hi)));
            break;
        case ARRAY1: e.c = e.o = v->name + "[0]"; break;
        case ARRAY2: e.c = e.o = v->name + "[0][0]"; break;
        case DPTR: e.c = e.o = "*" + v->name; break;
        case STRUCTV: e.c = e.o = v->name + ".d0"; break;
        case STRUCTP: e.c = e.o = v->name + "->d0"; break;
        case INPUT: e.c = e.o = "x[0]"; e.mag = 2; e.t = TD; break;
        case FNPTR: e.c = e.o = v->name + "(0.5)"; e.mag = 1e3; e.t = TD; break;
        case UNSIGNED:
            e.c = "(double)" + v->name;
            e.o = "Dd(" + v->name + ")";
            e.t = TD;
            e.mag = static_cast<double>(v->hi);
            e.atom = false;
            break;
        default: return false;
        }
        s = e;
        if (e.mag > 2) {
            s = call1("atan", e);
            s.mag = 1.6;
        }
        return true;
    }

    // Every variable of the function's outer scope that nothing read yet,
    // added to r, so that no variable or parameter is only set.
    Ex sink(Ex r)
    {
        for (auto &sc : scopes)
            for (Var *v : sc.vars) {
                Ex s;
                if (unusedTerm(v, s)) r = binop(r, s, '+');
            }
        return r;
    }

    // The same at the end of a block, into the function's accumulator.
    void flushScope()
    {
        for (Var *v : scopes.back().vars) {
            Ex s;
            if (v == acc || !acc || !unusedTerm(v, s)) continue;
            beginStmt(acc->name);
            Ex self;
            self.c = self.o = acc->name;
            self.mag = acc->vb;
            Ex e = binop(binop(dblConst(0.5), self, '*'), s, '+');
            line(acc->name + " = " + e.c + ";", acc->name + " = " + conv(e, TD) + ";");
        }
    }

    // Half the helpers of math.h's form double NAME(double) take a name
    // that math.h declares, each name once: the program's own function,
    // which tavo translates as such (under a prefix; without one it refuses
    // it, as the README states). It is then not static, as math.h declares
    // it; the oracle's overloads the library's.
    std::set<std::string> libNames;
    bool libraryName(Func *f)
    {
        static const char *names[] = {"erf", "erfc", "j0", "j1", "y0", "y1", "gamma", "expm1", "log1p", "lgamma"};
        const int n = sizeof names / sizeof names[0];
        if (!on("lib-names") || f->isVoid || f->ret != TD || f->params.size() != 1) return false;
        const Var &p = f->params[0];
        if (p.kind != SCALAR || p.t != TD || libNameDraw(2) != 0) return false;
        for (int i = 0, k = libNameDraw(n); i < n; i++)
            if (libNames.insert(names[(k + i) % n]).second) {
                f->name = names[(k + i) % n];
                return true;
            }
        return false;
    }

    std::string paramDecl(const Var &p, bool oracle)
    {
        const char *d = oracle ? "Dd" : "double";
        switch (p.kind) {
        case SCALAR: return std::string(p.t == TI ? "int" : p.t == TF ? (oracle ? "Df" : "float") : d) + " " + p.name;
        case DPTR: return std::string(p.readonly ? "const " : "") + d + " *" + p.name;
        case STRUCTV: return std::string(oracle ? "S " : "struct S ") + p.name;
        case STRUCTP: return std::string(p.readonly ? "const " : "") + (oracle ? "S *" : "struct S *") + p.name;
        case INPUT: return std::string(d) + " *x";
        default: return "";
        }
    }

    void beginFunction(Func *f)
    {
        cur = f;
        c.str("");
        o.str("");
        scopes.clear();
        scopes.emplace_back();
        loopVars.clear();
        scratchC.clear();
        scratchO.clear();
        mult = 1;
        indent = "    ";
        for (Var &p : f->params) {
            p.used = false;
            declare(&p);
        }
    }

    void endFunction(Func *f, const std::string &retC, const std::string &retO, const std::string &head, const std::string &ohead)
    {
        std::string decls, odecls;
        if (!loopVars.empty()) {
            decls = "    int";
            for (size_t i = 0; i < loopVars.size(); i++) decls += (i ? ", " : " ") + loopVars[i];
            decls += ";\n";
            odecls = decls;
        }
        for (size_t i = 0; i < scratchC.size(); i++) {
            decls += "    " + scratchC[i] + "\n";
            odecls += "    " + scratchO[i] + "\n";
        }
        f->cText = head + "\n{\n" + decls + c.str() + retC + "}\n";
        f->oText = ohead + "\n{\n" + odecls + o.str() + retO + "}\n";
        scopes.clear();
    }

    std::string tyName(Ty t, bool oracle)
    {
        if (t == TI) return "int";
        if (t == TF) return oracle ? "Df" : "float";
        return oracle ? "Dd" : "double";
    }

    // A floating parameter passed by value: callers pass at most half its
    // bound, and the body may step its copy (++, --, +=, -=) by the other.
    static void byValue(Var &p)
    {
        p.argBound = p.vb / 2;
        p.budget = p.vb / 2;
    }

    void helper(int idx, int size)
    {
        Func *f = new Func;
        f->name = fresh("h");
        f->pure = chance(60);
        int kind = rnd(10);
        f->ret = kind < 7 ? TD : (kind < 8 && on("float") ? TF : (kind < 9 ? TI : TD));
        f->isVoid = !f->pure && chance(30);
        int np = 1 + rnd(4);
        if (on("many-params") && chance(3)) np = 65 + rnd(5);
        for (int i = 0; i < np; i++) {
            Var p;
            p.isParam = true;
            p.name = fresh("q");
            int k = rnd(10);
            if (k < 5 || np > 8) {
                p.t = k == 0 ? TI : (k == 1 && on("float") ? TF : TD);
                if (p.t == TI) { p.lo = -intBound / 2; p.hi = intBound / 2; p.budget = intBound / 2; }
                else {
                    p.vb = 1e3;
                    byValue(p);
                }
            } else if (k < 8) {
                p.kind = DPTR;
                p.n1 = 1 + rnd(4);
                p.vb = arrayBound;
                p.readonly = f->pure || chance(40);
                p.persistent = true;
            } else if (on("struct")) {
                p.kind = k == 8 ? STRUCTV : STRUCTP;
                p.vb = arrayBound;
                p.budget = arrayBound / 2;
                p.readonly = p.kind == STRUCTP && (f->pure || chance(40));
                p.persistent = p.kind == STRUCTP;
            } else {
                p.t = TD;
                p.vb = 1e3;
                byValue(p);
            }
            if (p.kind == STRUCTV && !on("struct-copy")) {
                p.kind = STRUCTP;
                p.persistent = true;
                p.readonly = f->pure || chance(40);
            }
            if (p.kind == SCALAR && p.t != TI && !on("value-params")) {
                // Through a pointer instead, or an int when there are many.
                if (np > 8) {
                    p.t = TI;
                    p.lo = -intBound / 2;
                    p.hi = intBound / 2;
                    p.budget = intBound / 2;
                } else {
                    p.t = TD;
                    p.kind = DPTR;
                    p.argBound = 0;
                    p.n1 = 1 + rnd(4);
                    p.vb = arrayBound;
                    p.readonly = f->pure || chance(40);
                    p.persistent = true;
                }
            }
            f->params.push_back(p);
        }
        // Parameter values as read by the body: passed values are bounded
        // by the callers to the parameter's bound.
        beginFunction(f);
        if (!f->pure && on("static-local") && chance(40)) {
            Var *s = newVar();
            s->name = fresh("st");
            s->global = true;
            s->vb = 1e3;
            staticLocalLine(s->name);
            declare(s);
            stateful = true;
        }
        {
            Var *a = newVar();
            a->name = fresh("acc");
            a->vb = 40;
            a->budget = 20;
            beginStmt(a->name);
            Ex e = bounded(10, 1);
            line("double " + a->name + " = " + e.c + ";", "Dd " + a->name + " = " + conv(e, TD) + ";");
            declare(a);
            acc = a;
        }
        budgetLeft = size;
        while (budgetLeft > 0) stmt(0);
        beginStmt();
        std::string retC, retO;
        if (f->isVoid) {
            // A void function leaves its work in a pointed-to object or a
            // global, and reads everything it did not read.
            LV lv;
            int tries = 0;
            while (tries++ < 10 && pickLvalue(lv) && !(lv.v->persistent || lv.v->global)) {}
            if (lv.v && (lv.v->persistent || lv.v->global) && lv.t != TI) {
                Ex r = sink(dblConst(0.0));
                Ex s = call1("atan", r);
                s.mag = 1.6;
                Ex self;
                self.c = lv.c;
                self.o = lv.o;
                self.t = lv.t;
                self.mag = lv.vb;
                Ex e = binop(binop(dblConst(0.5), self, '*'), s, '+');
                retC = "    " + lv.c + " = " + e.c + ";\n";
                retO = "    " + lv.o + " = " + conv(e, lv.t) + ";\n";
            } else {
                f->isVoid = false;
            }
        }
        if (!f->isVoid) {
            Ex e = f->ret == TI ? intWithin(-intBound / 2, intBound / 2, 2) : bounded(100, 2);
            e = sink(e);
            if (f->ret == TI) {
                Ex b = e;
                if (e.t != TI) {
                    Ex s = call1("atan", e);
                    s.mag = 1.6;
                    b = binop(s, dblConst(100.0), '*');
                    b.mag = 160;
                }
                retC = "    return " + b.c + ";\n";
                retO = "    return " + conv(b, TI) + ";\n";
            } else {
                if (e.mag > 1e3) {
                    Ex s = call1("atan", e);
                    e = s;
                }
                retC = "    return " + e.c + ";\n";
                retO = "    return " + conv(e, f->ret) + ";\n";
            }
        }
        std::string ps, ops;
        for (size_t i = 0; i < f->params.size(); i++) {
            ps += (i ? ", " : "") + paramDecl(f->params[i], false);
            ops += (i ? ", " : "") + paramDecl(f->params[i], true);
        }
        std::string rt = f->isVoid ? "void" : tyName(f->ret, false);
        std::string ort = f->isVoid ? "void" : tyName(f->ret, true);
        std::string linkage = libraryName(f) ? "" : "static ";
        endFunction(f, retC, retO, linkage + rt + " " + f->name + "(" + ps + ")", "static " + ort + " " + f->name + "(" + ops + ")");
        (void)idx;
        funcs.push_back(f);
    }

    // A recursive function: rec(v, n) calls itself with n - 1 until n <= 0.
    void recursive()
    {
        Func *f = new Func;
        f->name = fresh("rec");
        f->pure = true;
        f->recursive = true;
        Var v, n;
        v.isParam = n.isParam = true;
        v.name = "v";
        v.vb = 1e3;
        n.name = "n";
        n.t = TI;
        n.lo = -1;
        n.hi = 6;
        f->params = {v, n};
        f->cost = 64 * 30;
        beginFunction(f);
        acc = nullptr;
        budgetLeft = 0;
        beginStmt();
        Ex base = bounded(100, 2);
        base = sink(base);
        Ex step = bounded(10, 2);
        bool twice = chance(30);
        std::string callC = f->name + "(" + step.c + ", n - 1)";
        std::string callO = f->name + "(" + step.o + ", n - 1)";
        if (step.t != TD) callO = f->name + "(" + conv(step, TD) + ", n - 1)";
        if (twice) {
            Ex step2 = bounded(10, 1);
            callC = "(" + callC + " + " + f->name + "(" + step2.c + ", n - 2)) * 0.25";
            callO = "(" + callO + " + " + f->name + "(" + conv(step2, TD) + ", n - 2)) * Dd(0.25)";
        }
        Ex add = bounded(50, 2);
        std::string bodyC = "    if (n <= 0)\n        return " + base.c + ";\n    return 0.5 * " + callC + " + " + paren(add, false) + ";\n";
        std::string bodyO = "    if (n <= 0)\n        return " + conv(base, TD) + ";\n    return Dd(0.5) * " + callO + " + " + (add.t == TD ? paren(add, true) : conv(add, TD)) + ";\n";
        c << bodyC;
        o << bodyO;
        endFunction(f, "", "", "static double " + f->name + "(double v, int n)", "static Dd " + f->name + "(Dd v, int n)");
        funcs.push_back(f);
    }

    // A static local's declaration, in some programs without an
    // initializer: it starts at zero, with zero derivatives.
    void staticLocalLine(const std::string &name)
    {
        if (on("static-zero") && zeroRnd(100) < 40)
            line("static double " + name + ";", "static Dd " + name + ";");
        else
            line("static double " + name + " = 0.25;", "static Dd " + name + " = Dd(0.25);");
    }

    // File-level variables and arrays without an initializer, static or
    // not, which F only reads after the rest of its work: every call sees
    // their zeros and zero derivatives.
    std::vector<std::string> zeroReads;
    void zeroGlobalsDecl()
    {
        if (!on("static-zero") || zeroRnd(100) >= 50) return;
        int n = 1 + zeroRnd(3);
        for (int i = 0; i < n; i++) {
            std::string st = zeroRnd(2) ? "static " : "";
            std::string name = "gz" + std::to_string(i);
            if (zeroRnd(2)) {
                int n1 = 2 + zeroRnd(3), n2 = 1 + zeroRnd(3);
                bool two = zeroRnd(2);
                std::string dims = "[" + std::to_string(n1) + "]" + (two ? "[" + std::to_string(n2) + "]" : "");
                globalInitC.push_back(st + "double " + name + dims + ";");
                globalInitO.push_back(st + "Dd " + name + dims + ";");
                name += "[" + std::to_string(zeroRnd(n1)) + "]" +
                        (two ? "[" + std::to_string(zeroRnd(n2)) + "]" : "");
            } else {
                globalInitC.push_back(st + "double " + name + ";");
                globalInitO.push_back(st + "Dd " + name + ";");
            }
            zeroReads.push_back(name);
        }
    }
    void readZeroGlobals()
    {
        for (size_t i = 0; i < zeroReads.size(); i++) {
            std::string in = "x[" + std::to_string(i % nIn) + "]";
            line("r += " + zeroReads[i] + " * " + in + ";", "r += " + zeroReads[i] + " * " + in + ";");
        }
    }

    void globalsDecl()
    {
        int n = 1 + rnd(4);
        for (int i = 0; i < n; i++) {
            Var *g = newVar();
            g->global = true;
            bool stat = chance(40);
            std::string st = stat ? "static " : "";
            int k = rnd(6);
            double init = niceConsts[rnd(14)];
            if (k < 3) {
                g->t = (k == 2 && on("float")) ? TF : TD;
                g->name = fresh("g");
                g->vb = globalBound;
                Ex e = dblConst(init, g->t);
                globalInitC.push_back(st + tyName(g->t, false) + " " + g->name + " = " + e.c + ";");
                globalInitO.push_back(st + tyName(g->t, true) + " " + g->name + " = " + e.o + ";");
                resetC.push_back(g->name + " = " + e.c + ";");
                resetO.push_back(g->name + " = " + e.o + ";");
            } else if (k == 3) {
                g->t = TI;
                g->name = fresh("gk");
                g->lo = -intBound;
                g->hi = intBound;
                int v = rnd(7);
                globalInitC.push_back(st + "int " + g->name + " = " + std::to_string(v) + ";");
                globalInitO.push_back(st + "int " + g->name + " = " + std::to_string(v) + ";");
                resetC.push_back(g->name + " = " + std::to_string(v) + ";");
                resetO.push_back(g->name + " = " + std::to_string(v) + ";");
            } else {
                g->kind = ARRAY1;
                g->t = TD;
                g->n1 = 2 + rnd(4);
                g->vb = arrayBound;
                g->name = fresh("ga");
                std::string lc, lo;
                for (int e = 0; e < g->n1; e++) {
                    Ex x = dblConst(niceConsts[rnd(14)]);
                    lc += (e ? ", " : "") + x.c;
                    lo += (e ? ", " : "") + x.o;
                    resetC.push_back(g->name + "[" + std::to_string(e) + "] = " + x.c + ";");
                    resetO.push_back(g->name + "[" + std::to_string(e) + "] = " + x.o + ";");
                }
                std::string dims = "[" + std::to_string(g->n1) + "]";
                globalInitC.push_back(st + "double " + g->name + dims + " = {" + lc + "};");
                globalInitO.push_back(st + "Dd " + g->name + dims + " = {" + lo + "};");
            }
            globals.push_back(g);
        }
    }

    // ------------------------------------------------ initializer lists

    // Tables of doubles in two dimensions and of struct S (int, float and
    // double members), their lists written with inner braces left out or
    // with designators, as C allows; the oracle's lists are fully braced
    // with every element, so a value that lands elsewhere than C puts it
    // shows. A table is only read, once, into a new local.
    struct Table {
        std::string name;
        bool structs = false;  // struct S name[n1]; else double name[n1][n2]
        int n1 = 0, n2 = 0;
        bool read = false;
    };
    std::vector<Table> fileTables;
    // The scalars of one element, in order: d0, d1, w[0..2], k, f.
    static int cellsPer(const Table &t) { return t.structs ? 7 : t.n2; }
    static Ty cellType(const Table &t, int m) { return !t.structs || m < 5 ? TD : (m == 5 ? TI : TF); }
    static std::string cellPath(const Table &t, int m)
    {
        if (!t.structs) return "[" + std::to_string(m) + "]";
        static const char *names[] = {".d0", ".d1", ".w[0]", ".w[1]", ".w[2]", ".k", ".f"};
        return names[m];
    }
    static std::string zeroText(Ty t) { return t == TI ? "0" : (t == TF ? "Df(0.0f)" : "Dd(0.0)"); }

    // A value for a scalar of type t: a constant where the list must be
    // constant, else also a value of the program's variables.
    Ex tableValue(Ty t, bool constant)
    {
        if (t == TI) return constant || chance(50) ? intConst(rnd(9) - 4) : intWithin(-intBound / 2, intBound / 2, 1);
        if (t == TF) return dblConst(niceConsts[rnd(14)], TF);
        // What an element modifies nothing else in the list reads: the order
        // in which C evaluates the elements does not matter.
        if (!constant && chance(50)) return bounded(arrayBound / 2, 2);
        return dblConst(niceConsts[rnd(14)] * (chance(20) ? -1 : 1));
    }

    // Values of the table's scalars (given ones set), its list in C
    // (braces left out or designators) and in the oracle (full).
    void tableLists(Table &t, bool constant, std::string &lc, std::string &lo)
    {
        int per = cellsPer(t), total = t.n1 * per;
        std::vector<Ex> v(static_cast<size_t>(total));
        std::vector<bool> given(static_cast<size_t>(total), false);
        auto give = [&](int i) {
            given[static_cast<size_t>(i)] = true;
            Ex e = tableValue(cellType(t, i % per), constant);
            v[static_cast<size_t>(i)] = e;
            return e;
        };
        bool designated = on("init-designated") && (!on("init-elide") || chance(50));
        if (!designated) {
            // Braces left out: the scalars in order, the rest zero.
            int n = 1 + rnd(total);
            for (int i = 0; i < n; i++) lc += (i ? ", " : "") + give(i).c;
        } else {
            // Elements in an order of their own, each by a designator and
            // its members or elements by designators or in order.
            std::vector<int> order;
            for (int i = 0; i < t.n1; i++)
                if (chance(70)) order.push_back(i);
            if (order.empty()) order.push_back(rnd(t.n1));
            for (size_t a = 0; a + 1 < order.size(); a++) std::swap(order[a], order[a + static_cast<size_t>(rnd(static_cast<int>(order.size() - a)))]);
            std::vector<bool> used(static_cast<size_t>(t.n1), false);
            for (int e : order) used[static_cast<size_t>(e)] = true;
            std::string sep;
            for (int e : order) {
                std::string at = "[" + std::to_string(e) + "]";
                int base = e * per;
                if (chance(40)) {
                    // One member or element by its full designator, and the
                    // next ones of its element in order.
                    int m = rnd(per);
                    lc += sep + at + cellPath(t, m) + " = " + give(base + m).c;
                    // In order after it: past w[2] (the end of the array a
                    // designator went into) on with k, as C goes on.
                    for (int k = m + 1; k < per && chance(50); k++) lc += ", " + give(base + k).c;
                } else {
                    // The element in braces: members in any order, or
                    // elements in order from the first.
                    std::string in;
                    if (!t.structs) {
                        int n = 1 + rnd(per);
                        for (int k = 0; k < n; k++) in += (k ? ", " : "") + give(base + k).c;
                    } else {
                        std::vector<int> ms;
                        for (int k = 0; k < 5; k++)
                            if (chance(50)) ms.push_back(k == 2 ? 2 : (k > 2 ? k + 2 : k));  // d0 d1 w k f
                        for (size_t a = 0; a + 1 < ms.size(); a++) std::swap(ms[a], ms[a + static_cast<size_t>(rnd(static_cast<int>(ms.size() - a)))]);
                        for (int m : ms) {
                            if (!in.empty()) in += ", ";
                            if (m != 2) {
                                in += std::string(cellPath(t, m)) + " = " + give(base + m).c;
                            } else if (chance(50)) {
                                int n = 1 + rnd(3);
                                in += ".w = {";
                                for (int k = 0; k < n; k++) in += (k ? ", " : "") + give(base + 2 + k).c;
                                in += "}";
                            } else {
                                int k = rnd(3);
                                in += ".w[" + std::to_string(k) + "] = " + give(base + 2 + k).c;
                            }
                        }
                        if (in.empty()) in = ".k = " + give(base + 5).c;
                    }
                    lc += sep + at + " = {" + in + "}";
                    // The next element in order, in braces.
                    if (e + 1 < t.n1 && !used[static_cast<size_t>(e + 1)] && chance(40)) {
                        used[static_cast<size_t>(e + 1)] = true;
                        int nb = (e + 1) * per;
                        std::string nx;
                        int n = t.structs ? 2 : 1 + rnd(per);
                        for (int k = 0; k < n; k++) nx += (k ? ", " : "") + give(nb + k).c;
                        lc += ", {" + nx + "}";
                    }
                }
                sep = ", ";
            }
        }
        for (int e = 0; e < t.n1; e++) {
            std::string el;
            for (int m = 0; m < per; m++) {
                int i = e * per + m;
                Ty ty = cellType(t, m);
                std::string x = given[static_cast<size_t>(i)] ? conv(v[static_cast<size_t>(i)], ty) : zeroText(ty);
                if (t.structs && m == 2) x = "{" + x;
                if (t.structs && m == 4) x += "}";
                el += (m ? ", " : "") + x;
            }
            lo += (e ? ", " : "") + std::string("{") + el + "}";
        }
        lc = "{" + lc + "}";
        lo = "{" + lo + "}";
    }

    Table newTable(const std::string &name)
    {
        Table t;
        t.name = name;
        t.structs = on("struct") && chance(50);
        t.n1 = 2 + rnd(2);
        t.n2 = t.structs ? 0 : 2 + rnd(3);
        return t;
    }
    std::string tableDecl(const Table &t, bool oracle)
    {
        if (t.structs) return (oracle ? "S " : "struct S ") + t.name + "[" + std::to_string(t.n1) + "]";
        return (oracle ? "Dd " : "double ") + t.name + "[" + std::to_string(t.n1) + "][" + std::to_string(t.n2) + "]";
    }

    // File-level tables, of constants.
    void tableGlobals()
    {
        int n = rnd(3);
        for (int i = 0; i < n; i++) {
            Table t = newTable(fresh("gt"));
            std::string lc, lo, st = chance(50) ? "static " : "";
            tableLists(t, true, lc, lo);
            globalInitC.push_back(st + tableDecl(t, false) + " = " + lc + ";");
            globalInitO.push_back(st + tableDecl(t, true) + " = " + lo + ";");
            fileTables.push_back(t);
        }
    }

    // A table declared here (a local, or a static local of constants) or
    // one of the file's, read into a new local.
    void tableStmt(int fileTable = -1)
    {
        Table t;
        int k = fileTable >= 0 ? 0 : rnd(3);
        if (k == 0 && !fileTables.empty()) {
            size_t i = static_cast<size_t>(fileTable >= 0 ? fileTable : rnd(static_cast<int>(fileTables.size())));
            fileTables[i].read = true;
            t = fileTables[i];
        } else {
            t = newTable(fresh("tb"));
            bool stat = k == 1 && on("static-local");
            std::string lc, lo, st = stat ? "static " : "";
            beginStmt(t.name);
            tableLists(t, stat, lc, lo);
            line(st + tableDecl(t, false) + " = " + lc + ";", st + tableDecl(t, true) + " = " + lo + ";");
        }
        Var *d = newVar();
        d->name = fresh("d");
        beginStmt(d->name);
        Ex sum;
        bool first = true;
        for (int e = 0; e < t.n1; e++)
            for (int m = 0; m < cellsPer(t); m++) {
                if (!chance(60)) continue;
                Ex r;
                r.c = r.o = t.name + "[" + std::to_string(e) + "]" + cellPath(t, m);
                r.t = cellType(t, m);
                r.mag = r.t == TI ? static_cast<double>(intBound) : arrayBound;
                Ex term = binop(dblConst(niceConsts[rnd(6)]), r, '*');
                sum = first ? term : binop(sum, term, '+');
                first = false;
            }
        if (first) {
            sum.c = sum.o = t.name + "[0]" + cellPath(t, 0);
            sum.t = TD;
            sum.mag = arrayBound;
        }
        d->vb = std::max(10.0, sum.mag * 2);
        d->budget = d->vb / 2;
        line("double " + d->name + " = " + sum.c + ";", "Dd " + d->name + " = " + conv(sum, TD) + ";");
        declare(d);
    }

    // The file's tables that nothing read yet (a static one unread draws a
    // warning), read at the start of F.
    void readFileTables()
    {
        for (size_t i = 0; i < fileTables.size(); i++)
            if (!fileTables[i].read) tableStmt(static_cast<int>(i));
    }

    // ------------------------------------------------------------ output

    bool program(int size, const std::string &dir)
    {
        nIn = 1 + rnd(4);
        nDir = 1 + rnd(3);
        scanProgram = on("sscanf") && chance(10);
        if (on("global")) globalsDecl();
        zeroGlobalsDecl();
        if (on("global") && (on("init-elide") || on("init-designated"))) tableGlobals();
        int nh = size < 10 ? rnd(2) : 1 + rnd(std::min(8, 1 + size / 15));
        int perHelper = std::max(2, size / (nh + 2));
        if (on("recursion") && on("value-params") && chance(40)) recursive();
        for (int i = 0; i < nh; i++) helper(i, 1 + rnd(perHelper));

        Func *F = new Func;
        F->name = "F";
        F->pure = false;
        Var in;
        in.name = "x";
        in.kind = INPUT;
        in.readonly = true;
        in.isParam = true;
        F->params.push_back(in);
        beginFunction(F);
        for (size_t i = 0; i < resetC.size(); i++) line(resetC[i], resetO[i]);
        Var *r = newVar();
        r->name = "r";
        r->vb = 1e6;
        r->budget = 1e6 / 2;
        beginStmt("r");
        Ex e0 = bounded(10, 2);
        line("double r = " + e0.c + ";", "Dd r = " + conv(e0, TD) + ";");
        declare(r);
        acc = r;
        readFileTables();
        budgetLeft = std::max(1, size - size / 3);
        while (budgetLeft > 0) stmt(0);
        // Every helper is called at least once.
        for (Func *f : funcs) {
            if (f->calls || f == F) continue;
            beginStmt("r");
            std::string a, oa;
            if (!callArgs(f, 1, a, oa)) {
                // No argument fits: give it fresh arrays and structs.
                for (const Var &p : f->params) {
                    if (p.kind == DPTR) {
                        Var *v = newVar();
                        v->kind = ARRAY1;
                        v->n1 = p.n1;
                        v->vb = arrayBound;
                        v->name = fresh("a");
                        std::string l, lo;
                        for (int k = 0; k < p.n1; k++) {
                            l += (k ? ", " : "") + fmtd(niceConsts[rnd(14)]);
                        }
                        lo = l;
                        line("double " + v->name + "[" + std::to_string(p.n1) + "] = {" + l + "};",
                             "Dd " + v->name + "[" + std::to_string(p.n1) + "] = {" + lo + "};");
                        declare(v);
                    } else if (p.kind == STRUCTV || p.kind == STRUCTP) {
                        Var *v = newVar();
                        v->kind = STRUCTV;
                        v->vb = arrayBound;
                        v->name = fresh("s");
                        line("struct S " + v->name + " = {0.5, 1.5, {1.0, 2.0, 3.0}, 2, 0.5f};",
                             "S " + v->name + " = {Dd(0.5), Dd(1.5), {Dd(1.0), Dd(2.0), Dd(3.0)}, 2, Df(0.5f)};");
                        declare(v);
                    }
                }
                beginStmt("r");
                if (!callArgs(f, 1, a, oa)) continue;
            }
            f->calls++;
            if (f->isVoid) {
                line(f->name + "(" + a + ");", f->name + "(" + oa + ");");
            } else {
                Ex call;
                call.c = f->name + "(" + a + ")";
                call.o = f->name + "(" + oa + ")";
                call.t = f->ret;
                Ex s = call1("atan", call);
                line("r += " + s.c + ";", "r += " + s.o + ";");
            }
        }
        readZeroGlobals();
        beginStmt();
        Ex rr;
        rr.c = rr.o = "r";
        rr.mag = 1e6;
        Ex ret = sink(rr);
        std::string retC = "    return " + ret.c + ";\n";
        std::string retO = "    return " + conv(ret, TD) + ";\n";
        endFunction(F, retC, retO, "double F(double *x)", "Dd F(Dd *x)");
        funcs.push_back(F);
        return write(dir);
    }

    bool write(const std::string &dir)
    {
        // Central differences see the rounding of float values (relative
        // 6e-8 over a step of 1e-6): only programs without floats and
        // without state kept across calls are checked against them.
        bool floats = false;
        for (Func *f : funcs) {
            const std::string &t = f->cText;
            floats |= t.find("float") != std::string::npos;
            for (size_t i = 1; i + 1 < t.size(); i++)
                floats |= t[i] == 'f' && std::isdigit(static_cast<unsigned char>(t[i - 1])) &&
                          !std::isalnum(static_cast<unsigned char>(t[i + 1])) && t[i + 1] != '_';
        }
        // Values passed through text (sscanf, the variadic function) keep no
        // derivative, which central differences would see.
        bool noCD = stateful || floats || usesStdio;
        bool anyStruct = true;
        std::ofstream p(dir + "/prog.c");
        p << featureMacroLines() << "#include <math.h>\n";
        if (usesSizeT || usesVariadic) p << "#include <stddef.h>\n";
        if (usesVariadic) p << "#include <stdarg.h>\n";
        if (usesStdio) p << "#include <stdio.h>\n";
        if (usesVariadic) p << "#include <stdlib.h>\n";
        p << featureMacroUse() << "\n";
        if (anyStruct) p << "struct S {\n    double d0, d1;\n    double w[3];\n    int k;\n    float f;\n};\n\n";
        if (on("typedef-names")) p << typedefDecls(false);
        for (auto &g : globalInitC) p << g << "\n";
        if (!globalInitC.empty()) p << "\n";
        // The variadic function hands its variadic part to vsnprintf.
        const char *vfmtC =
            "(char *buf, size_t n, %sconst char *fmt, ...)\n{\n    va_list ap;\n    va_start(ap, fmt);\n"
            "    vsnprintf(buf, n, fmt, ap);\n    va_end(ap);\n%s}\n\n";
        bool vActive = on("value-params");
        char vbuf[512];
        if (usesVariadic) {
            std::snprintf(vbuf, sizeof vbuf, vfmtC, vActive ? "double scale, " : "", vActive ? "    return 0.5 * scale;\n" : "");
            p << (vActive ? "static double vfmt" : "static void vfmt") << vbuf;
        }
        for (Func *f : funcs) p << f->cText << "\n";
        bool pOk = p.good();
        p.close();

        std::ofstream o(dir + "/oracle.cpp");
        o << "#define DT_K " << nDir << "\n#include \"dual.h\"\n\n";
        o << "struct S {\n    Dd d0, d1;\n    Dd w[3];\n    int k;\n    Df f;\n};\n\n";
        if (on("typedef-names")) o << typedefDecls(true);
        for (auto &g : globalInitO) o << g << "\n";
        o << "\n";
        if (usesVariadic) {
            std::snprintf(vbuf, sizeof vbuf, vfmtC, vActive ? "Dd scale, " : "", vActive ? "    return Dd(0.5) * scale;\n" : "");
            o << (vActive ? "static Dd vfmt" : "static void vfmt") << vbuf;
        }
        for (Func *f : funcs) o << f->oText << "\n";

        // Points inside [-2, 2] away from 0, and seeded directions.
        std::vector<std::vector<double>> pts;
        int npts = 2 + rnd(2);
        for (int k = 0; k < npts; k++) {
            std::vector<double> v;
            for (int i = 0; i < nIn; i++) {
                double a = 0.1 + 1.8 * unit();
                v.push_back(chance(50) ? a : -a);
            }
            pts.push_back(v);
        }
        std::vector<std::vector<double>> dirs(nIn, std::vector<double>(nDir));
        for (int i = 0; i < nIn; i++)
            for (int k = 0; k < nDir; k++) dirs[i][k] = std::round((unit() * 2 - 1) * 1024) / 1024;
        auto table = [&](const std::vector<std::vector<double>> &t) {
            std::string s;
            for (auto &row : t) {
                s += "{";
                for (size_t i = 0; i < row.size(); i++) s += (i ? ", " : "") + fmtd(row[i]);
                s += "}, ";
            }
            return s;
        };
        std::string ptsT = "static const double pts[" + std::to_string(npts) + "][" + std::to_string(nIn) + "] = {" + table(pts) + "};\n";
        std::string dirT = "static const double dirs[" + std::to_string(nIn) + "][" + std::to_string(nDir) + "] = {" + table(dirs) + "};\n";

        o << ptsT << dirT
          << "int main()\n{\n    for (int p = 0; p < " << npts << "; p++) {\n"
          << "        Dd x[" << nIn << "];\n"
          << "        for (int i = 0; i < " << nIn << "; i++) {\n"
          << "            x[i] = Dd(pts[p][i]);\n"
          << "            for (int k = 0; k < DT_K; k++) { x[i].g[k] = dirs[i][k]; x[i].s[k] = std::fabs(dirs[i][k]); }\n"
          << "        }\n        dt_print(F(x));\n    }\n    return 0;\n}\n";

        // The original: the values, then (for a program without state kept
        // across calls) central differences along each direction.
        std::ofstream m(dir + "/main_orig.c");
        m << "#include <stdio.h>\ndouble F(double *x);\n" << ptsT << (noCD ? "" : dirT)
          << "int main(void)\n{\n    int p, i" << (noCD ? "" : ", k") << ";\n    double x[" << nIn << "];\n"
          << "    for (p = 0; p < " << npts << "; p++) {\n"
          << "        for (i = 0; i < " << nIn << "; i++) x[i] = pts[p][i];\n"
          << "        printf(\"%.17g\\n\", F(x));\n    }\n";
        if (!noCD)
            m << "    for (p = 0; p < " << npts << "; p++) {\n"
              << "        for (k = 0; k < " << nDir << "; k++) {\n"
              << "            double h = 1e-6, a, b;\n"
              << "            for (i = 0; i < " << nIn << "; i++) x[i] = pts[p][i] + h * dirs[i][k];\n"
              << "            a = F(x);\n"
              << "            for (i = 0; i < " << nIn << "; i++) x[i] = pts[p][i] - h * dirs[i][k];\n"
              << "            b = F(x);\n"
              << "            printf(\"%s%.17g\", k ? \" \" : \"\", (a - b) / (2 * h));\n"
              << "        }\n        printf(\"\\n\");\n    }\n";
        m << "    return 0;\n}\n";

        // The translated program's main, as a user writes it.
        std::ofstream a(dir + "/main_ad.c");
        a << "#include <stdio.h>\n#include <string.h>\n#include \"ad_deriv.h\"\n"
          << "void F(DERIV_TYPE *r, DERIV_TYPE *x);\n"
          << "#ifdef DT_HOOKS\nint dt_hooks_check(void);\n#endif\n"
          << "#ifdef DT_UNIT_INIT\nvoid DT_UNIT_INIT(void);\nvoid DT_UNIT_FINAL(void);\n#endif\n" << ptsT << dirT
          << "int main(void)\n{\n    int p, i, k;\n    AD_Init();\n"
          << "#ifdef DT_UNIT_INIT\n    DT_UNIT_INIT();\n#endif\n"
          << "    for (p = 0; p < " << npts << "; p++) {\n"
          << "        DERIV_TYPE x[" << nIn << "], r;\n"
          << "        memset(x, 0, sizeof x);\n        memset(&r, 0, sizeof r);\n"
          << "        for (i = 0; i < " << nIn << "; i++) {\n"
          << "            DERIV_val(x[i]) = pts[p][i];\n"
          << "            for (k = 0; k < " << nDir << "; k++) DERIV_grad(x[i])[k] = dirs[i][k];\n"
          << "        }\n        F(&r, x);\n        printf(\"%.17g\", DERIV_val(r));\n"
          << "        for (k = 0; k < " << nDir << "; k++) printf(\" %.17g\", DERIV_grad(r)[k]);\n"
          << "        printf(\"\\n\");\n    }\n"
          << "#ifdef DT_UNIT_INIT\n    DT_UNIT_FINAL();\n#endif\n"
          << "    AD_Final();\n"
          << "#ifdef DT_HOOKS\n    if (dt_hooks_check())\n        return 3;\n#endif\n"
          << "    return 0;\n}\n";

        std::ofstream meta(dir + "/meta");
        meta << nIn << " " << nDir << " " << npts << " " << (noCD ? 1 : 0) << "\n";
        meta.close();
        return pOk && o.good() && m.good() && a.good() && meta.good();
    }
};

int usage()
{
    std::fprintf(stderr, "Usage: difftest_gen [--size N] [--no FEATURE,...] [--with FEATURE,...] [--list] SEED DIR\n");
    return 1;
}

// The features of a comma-separated list into set; false for an unknown one.
bool featureList(const std::string &l, std::set<std::string> &set)
{
    size_t s = 0;
    while (s <= l.size()) {
        size_t e = l.find(',', s);
        if (e == std::string::npos) e = l.size();
        std::string name = l.substr(s, e - s);
        bool known = name.empty();
        for (const Feature &f : features) known |= name == f.name;
        if (!known) {
            std::fprintf(stderr, "difftest_gen: unknown feature '%s' (--list shows them)\n", name.c_str());
            return false;
        }
        if (!name.empty()) set.insert(name);
        s = e + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    int size = -1;
    std::vector<std::string> pos;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--list") {
            for (const Feature &f : features) std::printf("%-18s %s%s\n", f.name, f.what, f.later ? " (later)" : "");
            return 0;
        } else if (a == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (a == "--no" && i + 1 < argc) {
            if (!featureList(argv[++i], disabled)) return 1;
        } else if (a == "--with" && i + 1 < argc) {
            if (!featureList(argv[++i], enabled)) return 1;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            pos.push_back(a);
        }
    }
    if (pos.size() != 2) return usage();
    char *end = nullptr;
    unsigned long long seed = std::strtoull(pos[0].c_str(), &end, 10);
    if (!end || *end) return usage();
    programSeed = seed;
    rngState = seed * 0x2545F4914F6CDD1DULL + 1;
    zeroRngState = seed * 0x9E3779B97F4A7C15ULL + 7;
    next64();
    libNameState = seed ^ 0x6c69626e616d6573ULL;
    if (size < 0) {
        // Mostly small programs, some of several hundred lines.
        static const int sizes[] = {3, 8, 15, 30, 60, 120, 250};
        size = sizes[rnd(7)];
        size += rnd(size / 2 + 1);
    }
    Gen g;
    if (!g.program(size, pos[1])) {
        std::fprintf(stderr, "difftest_gen: cannot write the files in %s\n", pos[1].c_str());
        return 1;
    }
    return 0;
}
