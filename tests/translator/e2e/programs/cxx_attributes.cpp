// C++ attribute lists judged as GNU ones: fallthrough written back where
// the section falls through, maybe_unused kept as unused, cold and nodiscard
// dropped.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.05 -0.5
// E2E-REFUSED: -m assoc !-j: cxx_attributes.cpp, line 9: the active parameter a of pick is passed by value
[[gnu::cold]] static int rare(int k) { return k; }

[[nodiscard]] static double pick(int k, double a, double b)
{
    [[maybe_unused]] int spare = rare(k);
    double r = 0.0;
    switch (k) {
    case 0:
        r += a;
        [[fallthrough]];
    case 1:
        r += b;
        break;
    default:
        r = a * b;
    }
    return r;
}

double F(double *x) { return pick(0, x[0] * x[1], x[1]); }

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1];
    g[1] = x[0] + 1.0;
}
#endif
