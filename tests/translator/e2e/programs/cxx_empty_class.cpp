// Types defined without members keep their braces, as a struct and as a
// class, beside forward declarations that have none.
// E2E-N: 1
// E2E-POINTS: 0.3; -1.1
// E2E-REFUSED: -m assoc !-j: cxx_empty_class.cpp, line 15: the active parameter v of scale is passed by value
struct Empty {};
class Tag {};
class Later;
struct Holder {
    Empty e;
    double v;
};
class Marker {
public:
    double scale(double v) const { return 2 * v; }
};

double F(double *x)
{
    Empty e;
    Tag t;
    Holder h;
    Marker m;
    (void)e;
    (void)t;
    h.v = x[0];
    return m.scale(h.v) * x[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g) { g[0] = 4 * x[0]; }
#endif
