/* Conditional expressions: typed by both branches, branches evaluated only
   when taken, side effects in branches kept under the condition. */
#include <stdio.h>

static double sq(double t) { return t * t; }

static double pick(int k, double x, double b) {
    double a = 1.0, y;
    y = k ? 0 : x;                 /* keeps the fraction of x */
    y = y + (k ? (a = x) : b);     /* a changes only when k holds */
    y = y + (k > 1 ? sq(x) : k ? x : b) * 2.0;
    return y + a;
}

int main(void) {
    int i = 0, j = 0, k;
    double x = 2.5;
    for (k = 0; k < 3; k++) {
        printf("%d %.6f\n", k, pick(k, x + k, 0.25));
        j = k ? i++ : j;           /* i++ runs only when k holds */
        printf("%d %d\n", i, j);
    }
    return 0;
}
