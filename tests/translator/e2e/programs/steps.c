/* Increments and decrements of active values whose value is used: the
   value read and the step both carry derivatives, and an operand's
   subscripts and pointers are evaluated once. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: steps.c, line 11: the active parameter a of post is passed by value

struct pt { double m; int n; };

static double post(double a) { return a++; }

double F(double *x)
{
    double a = x[0], b[3], *p = &b[1], y, z, w, v, q = x[1];
    double f = a++;
    double g = x[1];
    struct pt s = {0.0, 0}, *ps = &s;
    int i = 0, j = 0, n = 0;
    b[0] = x[1]; b[1] = x[0] * x[1]; b[2] = 0.0;
    y = a++;
    z = ++a * 2.0;
    w = b[i++]++;
    v = (*p)--;
    v = v + sin(--(*p));
    s.m = x[0];
    v = v + ps->m++ + (++s.m) * 0.5;
    y = y + (g++) + (--g) * x[0];
    z = z + (*(p++ - 1))++;
    while (q-- > 0.0 && n < 10) n++;
    j = (int)(q++ > -1.0);
    return y + z + w + v + a + b[0] + b[1] + b[2] + f + s.m + post(x[1]) * 3.0 + q + i + j + n;
}

#ifdef E2E_ANALYTIC
/* f = x0, y = x0 + 1 + x1 + x1 x0, a = x0 + 3, z = 2 (x0 + 3) + x1 + 1,
   w = x1, b0 = x1 + 2, b1 = x0 x1 - 2, b2 = 0,
   v = x0 x1 + sin(x0 x1 - 2) + x0 + 0.5 (x0 + 2), s.m = x0 + 2,
   q = x1 - n (the while loop's last test leaves x1 - n - 1, the last
   step adds 1), post = x1. */
void dF(double *x, double *g)
{
    double c = cos(x[0] * x[1] - 2.0);
    g[0] = 1 + x[1] + 2 + x[1] + c * x[1] + 1 + 0.5 + 1 + x[1] + 1 + 1;
    g[1] = 1 + x[0] + 1 + 1 + x[0] + c * x[0] + 1 + x[0] + 3 + 1;
}
#endif
