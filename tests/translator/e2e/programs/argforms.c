/* The forms an argument of an intrinsic or of a translated function can
   take in C: casts, negations, unary plus, conditionals, calls, comma
   lists, assignments, steps, members, elements, dereferences, and int,
   float and double operands mixed. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: argforms.c, line 12: the active parameter a of h is passed by value

struct sd { double m; int n; };

static double h(double a) { return a * a + 1.0; }

double F(double *x)
{
    int i = 2, n = 3, ia[3] = {1, 2, 3}, *ip = &ia[1];
    long l = 4;
    unsigned u = 5;
    float f = 0.5f;
    double t = 0.0, r[3], *p = r, y = 0.0;
    struct sd s = {0.0, 2}, *ps = &s;
    r[0] = x[0]; r[1] = x[1]; r[2] = x[0] * x[1];
    s.m = x[1];
    /* inactive values of every kind */
    y += cos(-(double)i);
    y += cos(+(double)i);
    y += cos(-n);
    y += cos((double)i);
    y += cos(2.0 * (double)n);
    y += cos(-(double)i * 0.5);
    y += cos(-(float)i);
    y += cos(-(long)n) + cos((unsigned)n) + cos(-l) + cos(u);
    y += cos(-(double)s.n) + cos(-(double)ps->n);
    y += cos(-(double)ia[1]) + cos(-*ip) + cos((double)*ip);
    y += cos(n > 2 ? 1 : 2) + cos(i ? -(double)i : 0.5);
    y += cos(!i) + cos(sizeof(int)) + cos(i + n) + cos(3) + cos(1.5f) + cos(f);
    y += cos((double)i / n) + cos(-(double)i - (double)n) + cos(-(1.0 * i)) + cos(-(double)-i);
    y += sin(i ? -(double)i : x[0]) + h(i ? -(double)i : x[0]) + cos(-(double)(i > 1 ? n : i));
    y += cos((double)(i++));
    y += cos(--i);
    y += exp(-((double)i)) + fabs(-(double)i) + sqrt((double)n);
    y += pow(-(double)i, 2.0) + pow((double)n, 0.5) + atan2(-(double)i, (double)n);
    y += fmod(-(double)n, (double)i) + fmod(-(double)n, 2);
    y += h(-(double)i) + h((double)i) + h(i) + h(-n) + h(-(float)i);
    /* active values */
    y += sin(+x[0]) + sin(-x[0]) + sin(-(-x[0])) + sin(-(+x[0]));
    y += sin(-(x[0] * x[1])) + sin(x[0] + (double)i) + sin(-(double)i * x[0]);
    y += sin(i * x[0]) + sin(x[0] / n) + sin(f * x[0]) + sin((int)(x[0] * 7.0));
    y += sin(i ? x[0] : x[1]) + sin(x[0] > 0.0 ? x[0] : 1.0) + sin(x[0] > x[1]);
    y += sin(sin(x[0])) + sin(h(x[1])) + sin((ia[0]++, x[1])) + sin((t = x[0] * 2.0));
    y += sin(t += x[1]);
    y += sin(t++);
    y += sin(++t);
    y += sin(t--);
    y += sin(s.m) + sin(ps->m) + sin(r[i]) + sin(r[i - 1]) + sin(r[n - 2]);
    y += sin(*p) + sin(*(p + 1)) + sin(p[2]) + sin(-*p) + sin(-p[1]);
    y += pow(x[0], i) + pow(x[0], 2) + pow(i, x[0]) + pow((double)n, -x[0]);
    y += pow(-x[0], (double)n) + atan2(-(double)i, x[0]) + atan2(x[0], -(double)n);
    y += fmod(x[1], (double)i) + fmod(-(double)n, x[1] + 4.0) + fabs(-x[0]);
    y += h(+x[0]) + h(-x[0]) + h(-(x[0] * x[1])) + h(i ? x[0] : x[1]) + h((ia[0]--, -x[1]));
    y += h(-(double)i * x[0]) + h(s.m) + h(-*p) + h(sin(-x[1]));
    return y + t;
}

#ifdef E2E_ANALYTIC
/* Only the active terms have derivatives. t = 2 x0 (T = 2 x0 + x1 after
   t += x1); sin(t++) reads T, sin(++t) and sin(t--) T + 2; t ends T + 1. */
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], ab = a * b, T = 2.0 * a + b;
    double da, db;
    da = -b * cos(-ab) + cos(a + 2.0) - 2.0 * cos(-2.0 * a);
    da += 2.0 * cos(2.0 * a) + cos(a / 3.0) / 3.0 + 0.5 * cos(0.5 * a);
    da += cos(a) + (a > 0.0 ? cos(a) : 0.0);
    da += cos(sin(a)) * cos(a) + 2.0 * cos(2.0 * a);
    da += 4.0 * cos(T) + 4.0 * cos(T + 2.0);
    da += 2.0 * b * cos(ab);
    da += 4.0 * a + log(2.0) * pow(2.0, a) - log(3.0) * pow(3.0, -a);
    da += -3.0 * a * a + 2.0 / (a * a + 4.0) - 3.0 / (9.0 + a * a);
    da += a > 0.0 ? 1.0 : -1.0;
    da += 6.0 * a + 2.0 * a * b * b + 10.0 * a;
    g[0] = da + 2.0;
    db = -a * cos(-ab) + 2.0 * b * cos(b * b + 1.0) + cos(b);
    db += 2.0 * cos(T) + 2.0 * cos(T + 2.0);
    db += 4.0 * cos(b) + 2.0 * a * cos(ab);
    db += 1.0 + 2.0 * a * a * b + 2.0 * b;
    db += 2.0 * b - 2.0 * sin(-b) * cos(-b);
    g[1] = db + 1.0;
}
#endif
