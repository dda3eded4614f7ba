/* Active floats hold the values of the original: every value stored in a
   float object, converted to float, passed to a float parameter (also
   through a pointer), returned as a float or computed by float arithmetic
   is rounded to float, and the derivative passes through the rounding.
   Each term below differs from its double computation in the last bits
   the values are compared on. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 1.5
// E2E-NO-CD
// E2E-REFUSED: -m assoc !-j: floats.c, line 18: the active parameter a of half is passed by value

typedef float real4;
typedef double real;
struct rec { float f; double d; };
static float gs = 0.1;

static float half(float a) { return a * 0.5; }
static float third(double a) { return a / 3.0; }
static double twice(double a) { return 2.0 * a; }
static float sum2(float a, float b) { return a + b; }

double F(double *x)
{
    double y[23], r = 0.0;
    float g = x[0], f = x[0] * 0.1, a[2], h, k, w, p, q, f2, f3, f4, c = 0.1, m = x[0];
    float *pf = &a[0];
    float (*fp)(float) = half;
    struct rec s;
    real4 t = x[0] / 7.0;
    int i, n = 16777217;
    y[1] = (float)x[0] * 3.0;
    y[2] = g * 3.0;
    y[3] = f * x[0];
    a[1] = x[1] / 3.0;
    y[4] = a[1] * x[0];
    s.f = x[0] * x[1];
    y[5] = s.f;
    y[6] = half(x[1]);
    y[7] = third(x[0]);
    h = x[0];
    h += x[1];
    h *= x[1];
    y[8] = h;
    k = x[1] / 7.0;
    k++;
    w = k++;
    --k;
    y[9] = w + k * x[0];
    p = x[0] / 3.0;
    q = x[1] / 7.0;
    y[10] = p * q * x[0];
    f2 = sin(x[0]);
    y[11] = f2;
    f3 = twice(x[1]);
    y[12] = f3;
    y[13] = t + (real4)x[1] * 2.0;
    *pf = x[1] / 9.0;
    y[14] = a[0];
    y[15] = half(n) - 8388608.0;
    y[16] = c * x[0];
    f4 = x[0] > 0 ? x[0] / 3.0 : x[1] / 3.0;
    y[17] = f4;
    y[18] = gs * x[1];
    y[19] = sum2(x[0], x[1]);
    m = m * m;
    y[20] = m;
    y[21] = (real)n * x[1] * 1e-7;
    y[22] = fp(x[0] / 3.0);
    for (i = 1; i < 23; i++) r = r * 1.25 + y[i];
    return r;
}

#ifdef E2E_ANALYTIC
/* The rounding of each float is computed as in F; its derivative is the
   derivative of the value rounded. A conversion to a typedef of a
   floating type converts as to the type itself. */
void dF(double *x, double *g)
{
    double d[23][2] = {{0}};
    float f = x[0] * 0.1, a1 = x[1] / 3.0, h2 = (float)x[0] + x[1], k = x[1] / 7.0;
    float p = x[0] / 3.0, q = x[1] / 7.0, pq = p * q, c = 0.1, m = x[0];
    int i;
    k++;
    k++;
    --k;
    d[1][0] = 3.0;
    d[2][0] = 3.0;
    d[3][0] = 0.1 * x[0] + f;
    d[4][0] = a1;
    d[4][1] = x[0] / 3.0;
    d[5][0] = x[1];
    d[5][1] = x[0];
    d[6][1] = 0.5;
    d[7][0] = 1.0 / 3.0;
    d[8][0] = x[1];
    d[8][1] = x[1] + h2;
    d[9][0] = k;
    d[9][1] = (1.0 + x[0]) / 7.0;
    d[10][0] = q / 3.0 * x[0] + pq;
    d[10][1] = p / 7.0 * x[0];
    d[11][0] = cos(x[0]);
    d[12][1] = 2.0;
    d[13][0] = 1.0 / 7.0;
    d[13][1] = 2.0;
    d[14][1] = 1.0 / 9.0;
    d[16][0] = c;
    d[17][x[0] > 0 ? 0 : 1] = 1.0 / 3.0;
    d[18][1] = (float)0.1;
    d[19][0] = 1.0;
    d[19][1] = 1.0;
    d[20][0] = 2.0 * m;
    d[21][1] = 16777217 * 1e-7;
    d[22][0] = 0.5 / 3.0;
    g[0] = g[1] = 0.0;
    for (i = 1; i < 23; i++) {
        g[0] = g[0] * 1.25 + d[i][0];
        g[1] = g[1] * 1.25 + d[i][1];
    }
}
#endif
