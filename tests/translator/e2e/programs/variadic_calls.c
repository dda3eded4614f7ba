/* Active values in the variadic part of calls of translated functions,
   which hand their va_list to a library function: each goes as its value
   (a float one rounded, as the call promotes it), whatever the callee's
   result. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.9
// E2E-REFUSED: -m assoc !-j: variadic_calls.c, line 25: the active parameter v of logged is passed by value

static char line[128], line2[128];

static int report(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    return n;
}

/* A floating result: the call takes the result argument in front. */
static double logged(double v, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line2, sizeof line2, fmt, ap);
    va_end(ap);
    return 2.0 * v;
}

double F(double *x)
{
    double y = x[0] * x[1], z, back, fb, zb, fb2;
    float f = (float)x[1];
    char *end;
    int n = report("%.17g %.9g %d", y, f, 7);
    back = strtod(line, &end);
    fb = strtod(end, &end);
    z = logged(x[0], "%.17g %.9g %d", y * 2.0, f, n);
    zb = strtod(line2, &end) / 2.0;
    fb2 = strtod(end, &end);
    /* What was printed is what was passed: the values read back equal the
       active values. */
    return y + z + (back == y ? 0.0 : 1000.0) + (fb == f ? 0.0 : 100.0) + (zb == y ? 0.0 : 10.0) +
           (fb2 == f ? 0.0 : 20.0) + (atoi(end) == n ? 0.0 : 1.0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = x[1] + 2.0;
    g[1] = x[0];
}
#endif
