// Loop conditions that read a member of an object a call returns, of a
// class without a constructor taking no arguments: its temporary is made
// by each test anew (while, do-while, for with a declaration of its own and
// a continue), or the loop never ends.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9

struct Step {
    int k;
    explicit Step(int v) : k(v) {}
};

static int calls;

static Step next() { return Step(++calls); }

double F(double *x)
{
    double s = x[0];
    calls = 0;
    while (next().k < 4) s = s + x[1];
    do {
        s = s * 1.5;
    } while (next().k < 6);
    for (int n = 0; next().k < 10; n++) {
        if (n == 2) continue;
        s = s + n * x[0];
    }
    return s + calls;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* while: k 1..3 pass: s = x0 + 3 x1. do: two passes (k 5 goes on, 6
       ends): s = 2.25 (x0 + 3 x1). for: k 7..9 pass with n = 0..2, n = 2
       skipped: s += x0. */
    g[0] = 2.25 + 1.0;
    g[1] = 6.75;
}
#endif
