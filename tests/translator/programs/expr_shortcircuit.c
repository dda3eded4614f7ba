/* && and || whose right operand has side effects: they run only when the
   left operand does not decide, in their order. */
#include <stdio.h>

static int calls;
static double g(double t) { calls++; return t - 1.0; }

int main(void) {
    int i = 0, j = 0, k, hit = 0, u = 0;
    double x = 0.5, s = 0.0;
    for (k = 0; k < 4; k++) {
        if (k % 2 || g(x + k) > 0.0) s = s + x * k;
        if (k > 1 && j++ < 10 && g(s) > 0.0) hit++;
        u = u + ((k == 0) || (i++ > 1));
    }
    printf("%.6f %d %d %d %d %d\n", s, i, j, u, hit, calls);
    return 0;
}
