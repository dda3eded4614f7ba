// The C++ forms cxx2pdb converts or refuses, for the layer against the
// shared library.
namespace num {
typedef double real;
struct Base {
    virtual ~Base() {}
    virtual real value() const = 0;
};
class Pair : public Base {
public:
    Pair() : a_(0), b_(0) {}
    Pair(real a, real b = 2) : Base(), a_(a), b_(b) {}
    Pair(const Pair& o) = default;
    Pair(Pair&& o) : a_(o.a_), b_(o.b_) {}
    ~Pair() override {}
    real value() const override { return a_ * b_ + this->a_; }
    Pair& operator+=(const Pair& o) {
        a_ += o.a_;
        b_ += o.b_;
        return *this;
    }
    operator real() const { return value(); }
    static int count;
    friend Pair operator*(real s, const Pair& p);

protected:
    mutable real a_;

private:
    real b_;
};
int Pair::count = 0;
Pair operator*(real s, const Pair& p) { return Pair(s * p.a_, s * p.b_); }
template <typename T, int N>
struct Arr {
    T v[N];
    T& operator[](int i) { return v[i]; }
};
// A length of 0 picks this empty form, which has neither v nor operator[], as C++ has no
// zero-length arrays.
template <typename T>
struct Arr<T, 0> {};
template <typename T>
T twice(const T& x) {
    return x + x;
}
template <typename... Ts>
int count_of(Ts... ts) {
    // Both packs have the same length, so the result is twice the number of arguments: count_of(1,
    // 2.0) is 4.
    return sizeof...(Ts) + sizeof...(ts);
}
using Vec3 = Arr<real, 3>;
enum class Mode : unsigned { Fast, Slow = 3 };
static_assert(sizeof(real) == 8, "double");
} // namespace num
namespace n2 = num;
using namespace num;
using n2::Pair;
extern "C" {
double c_fun(double);
}
extern "C" double c_fun2(double);
double user(double x, double& r, const double* p) {
    Pair a(x, 2.0), b = a, c{1.0, 3.0};
    a += b;
    // The friend operator takes c as it is, so it wins over the built-in product after c's
    // conversion to real: d is (2, 6).
    Pair d = 2.0 * c;
    Vec3 v = {{1, 2, 3}};
    v[1] = twice(x) + twice<int>(2) + count_of(1, 2.0);
    // r is held by reference and x by value, so the call below reads r as the loop and the handler
    // leave it.
    auto f = [&r, x](double y) -> double { return r * y + x; };
    for (double e : v.v) r += e;
    double* q = new double[3];
    delete[] q;
    Pair* pp = new Pair(x);
    delete pp;
    try {
        // A negative x ends with r = 1, which replaces the sum the loop left there.
        if (x < 0) throw 1;
    } catch (int k) {
        r = k;
    } catch (...) {}
    bool t = true && (num::Mode::Fast != num::Mode::Slow);
    int i = static_cast<int>(x) + int(x) + (int)x + reinterpret_cast<const char*>(p)[0];
    // The virtual call through base reaches Pair's value(): 2 * 6 + 2 = 14.
    const Base& base = d;
    double s = base.value() + double(a) + f(x) + Pair::count + *p + (t ? 1 : 0) + i;
    s += typeid(a) == typeid(b) ? 0.0 : 1.0;
    return s + nullptr == nullptr;
}
