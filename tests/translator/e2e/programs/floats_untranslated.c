/* Float arithmetic on the values of calls tavo does not translate (a
   library function, a function of the program listed under
   INACTIVE_FUNCTIONS) rounds as the original's does: those values are
   taken into active temporaries, which hold doubles, and every float
   operation on them is rounded to float wherever its value goes (an
   intrinsic's argument or a translated function's among them). */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.33 1.74; -1.12 0.46; 2.55 1.55
// E2E-INIT: [INACTIVE_FUNCTIONS]
// E2E-INIT: sevenths
// E2E-NO-CD
// E2E-REFUSED: -m assoc !-j: floats_untranslated.c, line 17: the active parameter a of half is passed by value

/* Piecewise constant: its derivative is zero wherever it has one. */
static float sevenths(float v) { return floorf(v * 10.0f) / 7.0f; }
static float half(float a) { return a * 0.5f; }
static double twice(double a) { return 2.0 * a; }

double F(double *x)
{
    float a = x[0], b = x[1], c, d;
    double y[11], r = 0.0;
    int i;
    y[0] = sevenths(a) + sevenths(b);
    y[1] = floorf(a * 10.0f) / 7.0f + a;
    y[2] = half(sevenths(a) * sevenths(b));
    c = sevenths(a) - sevenths(b) / 9.0f;
    c += sevenths(b) * 0.1f;
    y[3] = c * b;
    y[4] = x[0] * (sevenths(a) + ceilf(b * 3.0f) / 11.0f);
    d = sevenths(b);
    y[5] = twice(d * sevenths(a) - floorf(b * 5.0f) / 3.0f);
    y[6] = sevenths(a) / 3.0f > sevenths(b) / 3.0f ? x[0] : x[1];
    y[7] = (double)(sevenths(a) * 0.3f) * x[1];
    y[8] = sevenths(a) * sevenths(b) + sevenths(b);
    y[9] = atan((floorf(a * 12.0f) - ceilf(b * 3.0f) / 9.0f) + (double)3) * x[0];
    y[10] = twice(floorf(a * 3.0f) / 7.0f) * x[1];
    for (i = 0; i < 11; i++) r = r * 1.25 + y[i];
    return r + sevenths(a) / 3.0f + sevenths(b) / 3.0f;
}

#ifdef E2E_ANALYTIC
/* The untranslated calls add nothing: only the active operands do. */
void dF(double *x, double *g)
{
    float a = x[0], b = x[1], c = sevenths(a) - sevenths(b) / 9.0f;
    double d[11][2] = {{0}};
    int i;
    c += sevenths(b) * 0.1f;
    d[1][0] = 1.0;
    d[3][1] = c;
    d[4][0] = sevenths(a) + ceilf(b * 3.0f) / 11.0f;
    d[6][sevenths(a) / 3.0f > sevenths(b) / 3.0f ? 0 : 1] = 1.0;
    d[7][1] = (double)(sevenths(a) * 0.3f);
    d[9][0] = atan((floorf(a * 12.0f) - ceilf(b * 3.0f) / 9.0f) + (double)3);
    d[10][1] = 2.0 * (floorf(a * 3.0f) / 7.0f);
    g[0] = g[1] = 0.0;
    for (i = 0; i < 11; i++) {
        g[0] = g[0] * 1.25 + d[i][0];
        g[1] = g[1] * 1.25 + d[i][1];
    }
}
#endif
