/* Initialized declarations: split-off initializations run where the
   declaration stands, every time, in declaration order; statics and
   file-level variables keep their initial values. */
#include <stdio.h>

double scale = 2.5;
static double offset = -1.0;
int count = 3;

double twice(double v) {
    return 2.0 * v;
}

double counter(void) {
    static double total = 10.0;
    total = total + 1.0;
    return total;
}

int main(void) {
    double a[4];
    double sum = 0.0;
    int i;
    for (i = 0; i < 4; i++) a[i] = i + 1.0;
    for (i = 0; i < 4; i++) {
        double t = a[i] * scale;
        int n = (int) t;
        double u = twice(t) + offset;
        sum = sum + t + n + u;
    }
    {
        double first = twice(sum);
        double second = first + 1.0;
        int m = (int) second;
        printf("block: %g %g %d\n", first, second, m);
    }
    printf("sum: %g %d\n", sum, count);
    {
        double c1 = counter();
        double c2 = counter();
        printf("statics: %g %g\n", c1, c2);
    }
    return 0;
}
