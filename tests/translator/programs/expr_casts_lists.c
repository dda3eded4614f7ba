/* Casts that disappear, casts hoisted into temporaries, comma lists, steps
   used as values, and a for step whose call sits inside an operator. */
#include <stdio.h>

static int calls;
static double h(double t) { calls++; return t * 0.5; }

int main(void) {
    int i, n = 5, k = 0, j = 1;
    double x = 1.25, y, acc = 0.0, t = 0.0;
    y = (double) x * 2.0 + (double) n;
    k = (int) (x * 3.0) + j++;
    for (i = 0; i < n; i++, t = t + h(x) * 1.0) acc = acc + (double) i / 2.0;
    y = (acc = acc + 1.0, acc * y);
    k = i++ + ++n;
    printf("%.6f %.6f %.6f %d %d %d %d %d\n", y, acc, t, k, i, j, n, calls);
    return 0;
}
