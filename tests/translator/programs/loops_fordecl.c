/* Loops that declare their counters in the for init: the scope ends with
   the loop (the names are declared again), active counters included, and
   a condition that calls a function runs again after every continue. */
#include <stdio.h>

static double sq(double v) { return v * v; }

int main(void) {
    double x = 1.5, s = 0.0;
    for (int i = 0; i < 3; i++) s = s + x * i;
    for (int i = 0, j = 3; i < j; i++, j--) s = s + i * j * x;
    for (double t = sq(x); t < 20.0; t = t * 2.0) {
        if (t < 3.0) continue;
        s = s + t;
    }
    for (double t = x; sq(t) < 40.0; t = t + 1.0) {
        if (t > 3.0 && t < 4.0) continue;
        s = s + sq(t);
    }
    printf("%.10g\n", s);
    return 0;
}
