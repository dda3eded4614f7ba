/* Loop conditions that read a member of a structure returned by a call,
   the structure holding a const member (it cannot be assigned, so each
   test needs an object of its own): while, do-while and for, with continue
   and break in their bodies and an empty body. Each test must see the
   call's new result, or the loop never ends. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
struct Step {
    const int k;
    int twice;
};

static int calls;

static struct Step next(void)
{
    struct Step r = {++calls, 2 * calls};
    return r;
}

double F(double *x)
{
    double s = x[0];
    int n = 0;
    calls = 0;
    while (next().k < 4) {
        s = s + x[1];
        if (calls == 2) continue;
        n++;
    }
    do {
        s = s * 1.5;
        if (calls == 5) continue;
        if (calls > 9) break;
    } while (next().k < 7 && next().twice < 100);
    for (n = 0; next().k < 12; n++) {
        if (n == 1) continue;
        s = s + x[0] * n;
    }
    for (;;) {
        if (next().k > 14) break;
        s = s - x[1];
    }
    while (next().k < 17)
        ;
    return s + n + calls;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* while: tests at calls 1..4, three passes: s = x0 + 3 x1.
       do: s *= 1.5, then the test takes two calls (k 5, then twice); the
       next pass ends at k 7 alone: s = 2.25 (x0 + 3 x1).
       for: k 8..11 pass with n = 0..3, n = 1 skipped: s += 5 x0.
       for (;;): k 13, 14 pass: s -= 2 x1. while: k 16 passes, 17 ends. */
    g[0] = 2.25 + 5.0;
    g[1] = 6.75 - 2.0;
}
#endif
