/* Chains of conditional expressions, written as one flat else-if chain
   over one temporary: value chains of double and of float, a float chain
   inside a double one (its int arm converts to float first), a chain whose
   value is not used, conditions and arms that call translated functions,
   and a chain passed to a function and returned. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 1.5; 1.2 -0.7
// E2E-NO-CD
// E2E-REFUSED: -m assoc !-j: conditional_chains.c, line 12: the active parameter a of sq is passed by value

static double sq(double a) { return a * a; }

double F(double *x)
{
    double a = x[0], b = x[1], r = 0.0, y;
    float fa = x[0] / 3.0, fb = x[1] / 7.0, f;
    int k = a < 0.0 ? 0 : b < 0.0 ? 1 : a < 1.0 ? 2 : 3;
    y = k == 0 ? a * b : k == 1 ? sin(a) : k == 2 ? b / a : a;
    r += y;
    f = a < 0.0 ? fa * fb : b < 1.0 ? fb + fa : a > 2.0 ? 3 : fa - fb;
    r += f * 2.0;
    y = a > 2.0 ? a : b < 0.0 ? b : a < 0.0 ? 16777217 : fa / fb;
    r += y * a;
    k == 0 ? (r += a) : k == 1 ? (r *= b) : k == 2 ? (r -= b) : (r *= a);
    y = sq(a) > 1.0 ? b : sq(b) > 1.0 ? sq(a) * b : k == 2 ? sq(b) : a;
    r += y;
    r += sq(k == 3 ? a : k == 1 ? b : a * b);
    return r + (a < 0.0 ? sq(b) : b < 0.0 ? sq(a) : a > 2.0 ? a * b : b);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], r = 0.0, y, d[2];
    float fa = x[0] / 3.0, fb = x[1] / 7.0, f;
    double dr[2] = {0.0, 0.0}, dy[2] = {0.0, 0.0}, df[2] = {0.0, 0.0};
    int k = a < 0.0 ? 0 : b < 0.0 ? 1 : a < 1.0 ? 2 : 3;
    /* y = chain of k */
    if (k == 0) { y = a * b; dy[0] = b; dy[1] = a; }
    else if (k == 1) { y = sin(a); dy[0] = cos(a); dy[1] = 0; }
    else if (k == 2) { y = b / a; dy[0] = -b / (a * a); dy[1] = 1 / a; }
    else { y = a; dy[0] = 1; dy[1] = 0; }
    r += y; dr[0] += dy[0]; dr[1] += dy[1];
    /* f */
    if (a < 0.0) { f = fa * fb; df[0] = fb / 3.0; df[1] = fa / 7.0; }
    else if (b < 1.0) { f = fb + fa; df[0] = 1 / 3.0; df[1] = 1 / 7.0; }
    else if (a > 2.0) { f = 3; df[0] = df[1] = 0; }
    else { f = fa - fb; df[0] = 1 / 3.0; df[1] = -1 / 7.0; }
    r += f * 2.0; dr[0] += 2 * df[0]; dr[1] += 2 * df[1];
    /* y * a */
    dy[0] = dy[1] = 0;
    if (a > 2.0) { y = a; dy[0] = 1; }
    else if (b < 0.0) { y = b; dy[1] = 1; }
    else if (a < 0.0) { y = (float)16777217; }
    else { y = fa / fb; dy[0] = 1 / (3.0 * fb); dy[1] = -fa / (7.0 * fb * fb); }
    dr[0] += dy[0] * a + y; dr[1] += dy[1] * a;
    r += y * a;
    /* the statement chain */
    if (k == 0) { r += a; dr[0] += 1; }
    else if (k == 1) { dr[0] *= b; dr[1] = dr[1] * b + r; r *= b; }
    else if (k == 2) { r -= b; dr[1] -= 1; }
    else { dr[0] = dr[0] * a + r; dr[1] *= a; r *= a; }
    /* y from conditions that call sq */
    dy[0] = dy[1] = 0;
    if (a * a > 1.0) { dy[1] = 1; }
    else if (b * b > 1.0) { dy[0] = 2 * a * b; dy[1] = a * a; }
    else if (k == 2) { dy[1] = 2 * b; }
    else { dy[0] = 1; }
    dr[0] += dy[0]; dr[1] += dy[1];
    /* sq of a chain */
    if (k == 3) { d[0] = 2 * a; d[1] = 0; }
    else if (k == 1) { d[0] = 0; d[1] = 2 * b; }
    else { d[0] = 2 * a * b * b; d[1] = 2 * a * a * b; }
    dr[0] += d[0]; dr[1] += d[1];
    /* the returned chain */
    if (a < 0.0) { dr[1] += 2 * b; }
    else if (b < 0.0) { dr[0] += 2 * a; }
    else if (a > 2.0) { dr[0] += b; dr[1] += a; }
    else { dr[1] += 1; }
    g[0] = dr[0];
    g[1] = dr[1];
}
#endif
