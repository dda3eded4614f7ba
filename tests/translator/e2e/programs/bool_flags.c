/* C99's bool as <stdbool.h> spells it, in active code: every value stored
   in a bool is converted to 0 or 1 (a constant, an active double, a sum, a
   cast, a list element, an argument), and static assertions that hold are
   dropped, at file level, in a struct and in a function. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.75
// E2E-REFUSED: -m assoc !-j: bool_flags.c, line 18: the active parameter v of positive is passed by value
#include <stdbool.h>

_Static_assert(sizeof(double) == 8, "a double has 8 bytes");

struct flagged {
    double v;
    bool on;
    _Static_assert(sizeof(int) >= 2, "an int has at least 16 bits");
};

static bool positive(double v)
{
    return v > 0;
}

static double pick(bool on, double v)
{
    return on ? v : -v;
}

double F(double *x)
{
    _Static_assert(1, "in a function");
    bool b = 0.5;
    bool c, d[2];
    bool e = x[0], h[2] = {x[1], 0.25};
    double y = 0;
    struct flagged f = {x[0], true};
    struct flagged g = {x[1], x[0] - 5};
    c = x[1];
    if (b && c)
        y = x[0] * x[1];
    c = x[0] - x[0];
    y = y + c * x[0] + b * x[1] + f.on * x[0] + g.on * g.v;
    if (positive(x[0] * 0.25))
        y = y + x[0];
    b = (bool)(x[1] - x[1]);
    y = y + b;
    b += x[0];
    y = y + b * x[1];
    d[0] = x[0] + 7;
    d[1] = !x[1];
    y = y + d[0] * x[0] + d[1] + pick(x[1], x[0]) + pick(x[1] - x[1], x[1]);
    return y + e * x[1] + h[0] * h[1] * x[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* b, c, f.on, g.on, d[0], the bool arguments: 1 for nonzero values. */
    g[0] = x[1] + 4 + (x[0] > 0);
    g[1] = x[0] + 3;
}
#endif
