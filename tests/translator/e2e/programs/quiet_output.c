// Constructs whose translation drew warnings the source does not: a switch
// section that falls through into the next (the source says so in a
// comment or an attribute, which the tree does not keep), also through a
// label of the program right before the next switch label, and intrinsics
// with an int or pointer second argument, whose partial in it is never read.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.2 -0.7; 0.9 -1.3
// E2E-REFUSED: -m assoc !-j: quiet_output.c, line 11: the active parameter x of sections is passed by value
#include <math.h>

static double sections(double x, int k)
{
    double r = 0.0;
    switch (k) {
    case 0:
        r += x;
        /* fall through */
    case 1:
        r += 2.0 * x;
        __attribute__((fallthrough));
    case 2:
        r += 3.0 * x * x;
        break;
    case 3:
    case 4:
        r = x * x * x;
        // FALLTHRU
    default:
        if (k > 5)
            r -= x;
        else
            r += 1.0;
    }
    return r;
}

// Labels right before a switch label: one reached by a goto only, one run
// into from the section above.
static double labelled(double x, int k)
{
    double r = 0.0;
    switch (k) {
    case 0:
        r = x;
        goto out;
    case 1:
        r = 2.0 * x;
        /* fall through */
    again:
    case 2:
        r += x * x;
        break;
    case 3:
        r = -x;
        goto again;
    out:
    default:
        r += 3.0 * x;
    }
    return r;
}

double F(double *x)
{
    int e, k, n = x[0] > 0.0 ? 2 : -1;
    double s = 0.0;
    for (k = 0; k < 7; k++)
        s += sections(x[k % 2], k) + labelled(x[k % 2], k);
    return s + ldexp(x[0] * x[1], n) + frexp(x[1], &e) * e;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    int e, n = x[0] > 0.0 ? 2 : -1;
    double m = frexp(x[1], &e);
    (void)m;
    // sections(x0, k) for k = 0, 2, 4, 6 and sections(x1, k) for k = 1, 3, 5:
    // k=0: x + 2x + 3x^2; k=1: 2x + 3x^2; k=2: 3x^2; k=3: x^3 + 1;
    // k=4: x^3 + 1; k=5: 1; k=6: -x. labelled(x, k): k=0: 4x; k=1: 2x + x^2;
    // k=2: x^2; k=3: x^2 - x; k=4, 5, 6: 3x.
    g[0] = (3.0 + 6.0 * x[0]) + 6.0 * x[0] + 3.0 * x[0] * x[0] - 1.0 + ldexp(x[1], n) + 10.0 + 2.0 * x[0];
    g[1] = (2.0 + 6.0 * x[1]) + 3.0 * x[1] * x[1] + ldexp(x[0], n) + ldexp(1.0, -e) * e + 4.0 + 4.0 * x[1];
}
#endif
