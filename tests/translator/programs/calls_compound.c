/* Compound assignments of every operator, with calls and side effects on
   either side, each evaluated once. */
#include <stdio.h>

struct pt { double v; int n; };

static int calls = 0;

double half(double u) { calls++; return u / 2.0; }
int idx(int *c) { return (*c)++; }

int main(void) {
    double x = 3.0, y = 0.5, a[5] = {1.0, 2.0, 3.0, 4.0, 5.0};
    double *p = a;
    int i = 0, c = 1, m = 45;
    struct pt s = {2.0, 7};
    struct pt *ps = &s;
    x += half(y);
    x -= y * 2.0;
    x *= half(x) + 1.0;
    x /= 4.0;
    a[i++] += x;
    a[idx(&c)] *= half(a[4]);
    *p++ += 10.0;
    *p -= half(*p);
    s.v *= half(x);
    ps->v += s.v;
    ps->n <<= 2;
    m %= 7;
    m &= 6;
    m |= 8;
    m ^= 3;
    m >>= 1;
    s.n -= m;
    printf("%.10g %.10g %d %d %d %d %d\n", x, s.v, s.n, m, i, c, calls);
    for (i = 0; i < 5; i++) printf("%.10g\n", a[i]);
    return 0;
}
