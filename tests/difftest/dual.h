// Forward-mode dual numbers of the differential tester's own: the oracle
// that a generated program, written out again as C++, is compiled against.
// Kept independent of tavo's run-time library on purpose: the same program
// differentiated two unrelated ways must agree.
//
// DT_K, the number of directions, is defined before this header is read.
// Besides the gradient g, each number carries s, the same propagation with
// the absolute values of the partials: a scale of the terms that summed to
// g, from which the comparison takes its tolerance when g cancels to near 0.
//
// Every conversion is written out by the generator (Dd(i), Df(d), (int)d),
// so only operations between equal types are defined here.
#ifndef DIFFTEST_DUAL_H
#define DIFFTEST_DUAL_H

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#ifndef DT_K
#error "DT_K must be defined"
#endif

// V is the value's type: double, or float for the C program's floats (their
// values round as the original's do; their gradients stay double).
template <class V>
struct Dual {
    V v;
    double g[DT_K];
    double s[DT_K];
    Dual() : v(0) { zero(); }
    Dual(int i) : v(static_cast<V>(i)) { zero(); }
    Dual(unsigned i) : v(static_cast<V>(i)) { zero(); }
    Dual(unsigned long i) : v(static_cast<V>(i)) { zero(); }
    Dual(double d) : v(static_cast<V>(d)) { zero(); }
    template <class W>
    explicit Dual(const Dual<W> &o) : v(static_cast<V>(o.v))
    {
        for (int k = 0; k < DT_K; k++) { g[k] = o.g[k]; s[k] = o.s[k]; }
    }
    explicit operator int() const { return static_cast<int>(v); }
    void zero()
    {
        for (int k = 0; k < DT_K; k++) { g[k] = 0; s[k] = 0; }
    }
};

typedef Dual<double> Dd;
typedef Dual<float> Df;

// The value alone, as C passes a floating value in a variadic part.
inline double dt_val(const Dd &a) { return a.v; }
inline double dt_val(const Df &a) { return a.v; }

// r = f with the partials da, db of a and b.
template <class V>
inline Dual<V> dt_chain(V val, const Dual<V> &a, double da)
{
    Dual<V> r;
    r.v = val;
    for (int k = 0; k < DT_K; k++) {
        r.g[k] = da * a.g[k];
        r.s[k] = std::fabs(da) * a.s[k];
    }
    return r;
}
template <class V>
inline Dual<V> dt_chain(V val, const Dual<V> &a, double da, const Dual<V> &b, double db)
{
    Dual<V> r;
    r.v = val;
    for (int k = 0; k < DT_K; k++) {
        r.g[k] = da * a.g[k] + db * b.g[k];
        r.s[k] = std::fabs(da) * a.s[k] + std::fabs(db) * b.s[k];
    }
    return r;
}

template <class V> inline Dual<V> operator+(const Dual<V> &a, const Dual<V> &b)
{ return dt_chain<V>(a.v + b.v, a, 1.0, b, 1.0); }
template <class V> inline Dual<V> operator-(const Dual<V> &a, const Dual<V> &b)
{ return dt_chain<V>(a.v - b.v, a, 1.0, b, -1.0); }
template <class V> inline Dual<V> operator*(const Dual<V> &a, const Dual<V> &b)
{ return dt_chain<V>(a.v * b.v, a, b.v, b, a.v); }
template <class V> inline Dual<V> operator/(const Dual<V> &a, const Dual<V> &b)
{
    V q = a.v / b.v;
    return dt_chain<V>(q, a, 1.0 / b.v, b, -static_cast<double>(q) / b.v);
}
template <class V> inline Dual<V> operator-(const Dual<V> &a) { return dt_chain<V>(-a.v, a, -1.0); }
template <class V> inline Dual<V> operator+(const Dual<V> &a) { return a; }

template <class V> inline Dual<V> &operator+=(Dual<V> &a, const Dual<V> &b) { return a = a + b; }
template <class V> inline Dual<V> &operator-=(Dual<V> &a, const Dual<V> &b) { return a = a - b; }
template <class V> inline Dual<V> &operator*=(Dual<V> &a, const Dual<V> &b) { return a = a * b; }
template <class V> inline Dual<V> &operator/=(Dual<V> &a, const Dual<V> &b) { return a = a / b; }
template <class V> inline Dual<V> &operator++(Dual<V> &a) { a.v += 1; return a; }
template <class V> inline Dual<V> &operator--(Dual<V> &a) { a.v -= 1; return a; }
template <class V> inline Dual<V> operator++(Dual<V> &a, int) { Dual<V> o = a; a.v += 1; return o; }
template <class V> inline Dual<V> operator--(Dual<V> &a, int) { Dual<V> o = a; a.v -= 1; return o; }

#define DT_CMP(op) \
    template <class V> inline bool operator op(const Dual<V> &a, const Dual<V> &b) { return a.v op b.v; }
DT_CMP(<)
DT_CMP(<=)
DT_CMP(>)
DT_CMP(>=)
DT_CMP(==)
DT_CMP(!=)
#undef DT_CMP

// The intrinsics, on doubles (C converts a float argument to double).
inline Dd sin(Dd a) { return dt_chain(std::sin(a.v), a, std::cos(a.v)); }
inline Dd cos(Dd a) { return dt_chain(std::cos(a.v), a, -std::sin(a.v)); }
inline Dd tan(Dd a)
{
    double c = std::cos(a.v);
    return dt_chain(std::tan(a.v), a, 1.0 / (c * c));
}
inline Dd asin(Dd a) { return dt_chain(std::asin(a.v), a, 1.0 / std::sqrt(1.0 - a.v * a.v)); }
inline Dd acos(Dd a) { return dt_chain(std::acos(a.v), a, -1.0 / std::sqrt(1.0 - a.v * a.v)); }
inline Dd atan(Dd a) { return dt_chain(std::atan(a.v), a, 1.0 / (1.0 + a.v * a.v)); }
inline Dd sinh(Dd a) { return dt_chain(std::sinh(a.v), a, std::cosh(a.v)); }
inline Dd cosh(Dd a) { return dt_chain(std::cosh(a.v), a, std::sinh(a.v)); }
inline Dd tanh(Dd a)
{
    double t = std::tanh(a.v);
    return dt_chain(t, a, 1.0 - t * t);
}
inline Dd exp(Dd a)
{
    double e = std::exp(a.v);
    return dt_chain(e, a, e);
}
inline Dd log(Dd a) { return dt_chain(std::log(a.v), a, 1.0 / a.v); }
inline Dd log10(Dd a) { return dt_chain(std::log10(a.v), a, 1.0 / (a.v * std::log(10.0))); }
inline Dd sqrt(Dd a)
{
    double r = std::sqrt(a.v);
    return dt_chain(r, a, 0.5 / r);
}
inline Dd fabs(Dd a) { return dt_chain(std::fabs(a.v), a, a.v < 0 ? -1.0 : 1.0); }
inline Dd pow(Dd a, Dd b)
{
    double p = std::pow(a.v, b.v);
    // The partial in the exponent exists only for a positive base; the
    // generator gives a base of either sign a constant exponent only.
    double db = a.v > 0 ? p * std::log(a.v) : 0.0;
    return dt_chain(p, a, b.v * std::pow(a.v, b.v - 1.0), b, db);
}
inline Dd atan2(Dd a, Dd b)
{
    double d = a.v * a.v + b.v * b.v;
    return dt_chain(std::atan2(a.v, b.v), a, b.v / d, b, -a.v / d);
}
inline Dd fmod(Dd a, Dd b)
{
    double r = std::fmod(a.v, b.v);
    // fmod(a, b) = a - n b with n the integer quotient, exact in (a - r) / b.
    return dt_chain(r, a, 1.0, b, -std::rint((a.v - r) / b.v));
}

// Library functions of float that tavo does not translate (they are not
// among the intrinsics): piecewise constant, so their derivative is zero
// wherever they have one, and tavo takes it as zero.
inline Df dt_untranslated(float v)
{
    Df r;
    r.v = v;
    return r;
}
inline Df dt_floorf(Df a) { return dt_untranslated(std::floor(a.v)); }
inline Df dt_ceilf(Df a) { return dt_untranslated(std::ceil(a.v)); }
inline Df dt_truncf(Df a) { return dt_untranslated(std::trunc(a.v)); }

// One line: the value, the K gradient entries and their K scales.
inline void dt_print(const Dd &r)
{
    std::printf("%.17g", r.v);
    for (int k = 0; k < DT_K; k++) std::printf(" %.17g", r.g[k]);
    for (int k = 0; k < DT_K; k++) std::printf(" %.17g", r.s[k]);
    std::printf("\n");
}

#endif
