// static_assert at file level, in a class, in a structure, in a linkage
// block, in a function, after a case label and in a loop: the compiler
// judges each on the source (a failing one ends the run), and the output,
// where the active type changes sizes, holds none.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4

static_assert(sizeof(double) == 8, "double");

struct V {
    double a;
    static_assert(sizeof(double) >= 4, "in a structure");
};

class W {
public:
    double b;
    static_assert(sizeof(int) >= 2, "in a class");
};

static_assert(sizeof(V) == sizeof(double), "V holds one double");

extern "C" {
static_assert(sizeof(char) == 1, "in a linkage block");
}

double F(double *x)
{
    static_assert(sizeof(V) == 8, "in a function");
    V v = {x[0]};
    W w;
    w.b = x[1];
    double s = 0;
    for (int i = 0; i < 2; i++) {
        static_assert(sizeof(int) >= 2, "in a loop");
        switch (i) {
        case 0:
            static_assert(sizeof(W) == 8, "after a label");
            s = s + v.a * w.b;
            break;
        default:
            s = s + v.a;
        }
    }
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1] + 1.0;
    g[1] = x[0];
}
#endif
