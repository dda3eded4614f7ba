// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.9
// E2E-ROAD: both
#include <stdio.h>
#include <stdlib.h>

void give_up(const char *why) __attribute__((noreturn));
double first_or_stop(const double *v, int k);

_Noreturn static void halt(int code);
static void halt(int code)
{
    fprintf(stderr, "halt %d\n", code);
    exit(code);
}

__attribute__((noreturn)) static void bad_case(int k)
{
    fprintf(stderr, "no case %d\n", k);
    exit(3);
}

static int case_of(int k)
{
    if (k == 0 || k == 1) return k;
    // No return is needed after this, since bad_case ends in exit(3).
    bad_case(k);
}

static int count_of(int n)
{
    if (n > 0) return n;
    halt(5);
}

static double pick(const double *v, int k)
{
    switch (case_of(k)) {
    case 0:
        return v[0] * v[1];
    case 1:
        return v[1] * v[1];
    default:
        // Not reached, as case_of returns only 0 or 1; without it this path would end with no
        // value.
        bad_case(k);
    }
}

static double checked(const double *s)
{
    // A NaN fails this test too and ends in halt(4).
    if (*s > -1e6) return *s;
    halt(4);
}

double F(double *x)
{
    // count_of(1) is 1, so s = x0 x1 + x1^2.
    double s = pick(x, 0) + pick(x, count_of(1));
    return checked(&s) + first_or_stop(x, 1);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    // One x[1] comes from pick, the other from first_or_stop.
    g[0] = x[1] + x[1];
    g[1] = x[0] + 2.0 * x[1] + x[0];
}
#endif
