/* Procedure form of calls: compound assignments whose right side calls,
   an int argument for a double parameter, calls through a function-pointer
   parameter (written g(v) and (*g)(v)), and library functions that tavo
   does not translate: snprintf receives the value of an active argument,
   memcpy (void* parameters) copies active data whole. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: calls_procform.c, line 13: the active parameter v of sq is passed by value
// E2E-REFUSED: -m assoc -j: calls_procform.c, line 41: argument 1 of memcpy points to active data
#include <stdio.h>
#include <string.h>

static double sq(double v)
{
    return v * v;
}

static double cub(double v)
{
    return v * v * v;
}

static double lin(double v, int k)
{
    return k * v;
}

static double apply(double (*g)(double), double v)
{
    return g(v) + (*g)(v * 0.5);
}

double F(double *x)
{
    double y = 0.0, t[2];
    char buf[32];
    int k, i = 2;
    y += apply(sq, x[0]);
    y -= lin(x[1], i) * 0.5;
    y *= 1.0 + lin(i, 3) / 10.0;
    memcpy(t, x, sizeof t);
    y += apply(cub, t[1]) * t[0];
    k = snprintf(buf, sizeof buf, "%.3f", x[0]);
    y += k * x[1];
    return y;
}

#ifdef E2E_ANALYTIC
/* 1.6 (1.25 a^2 - b) + 1.125 a b^3 + k b, k the length of a's text */
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    char buf[32];
    int k = snprintf(buf, sizeof buf, "%.3f", a);
    g[0] = 4.0 * a + 1.125 * b * b * b;
    g[1] = -1.6 + 3.375 * a * b * b + k;
}
#endif
