/* Loops whose conditions call converted functions, with continue and
   break in every position: the statements the conditions need must run
   before every test, also after a continue. */
#include <stdio.h>

static int calls;

double limit(double v) {
    calls++;
    return v * 2.0;
}

double step(double v) {
    return v + 0.5;
}

int main(void) {
    double x = 1.0, s = 0.0;
    int i, k;

    for (i = 0; limit(x) > (double) i; i++) {
        if (i % 3 == 1) continue;
        s = s + x * i;
    }
    printf("for: %d %g %d\n", i, s, calls);

    k = 0;
    while (limit(x) > k) {
        k++;
        if (k == 1) continue;
        s = s + k;
    }
    printf("while: %d %g %d\n", k, s, calls);

    k = 0;
    do {
        k++;
        if (k % 2) continue;
        s = s * 0.5;
    } while (limit(x) > k);
    printf("do: %d %g %d\n", k, s, calls);

    for (i = 0, x = 0.0; x < limit(3.0); x = step(x)) {
        switch (i++ % 3) {
        case 0:
            continue;
        case 1:
            s = s + x;
            break;
        default:
            s = s - 1.0;
        }
        if (i > 20) break;
    }
    printf("switch: %d %g %g %d\n", i, x, s, calls);

    for (i = 0; i < 4; i++) {
        if (i == 2) continue;
        s = s + i;
    }
    printf("plain: %d %g\n", i, s);
    return 0;
}
