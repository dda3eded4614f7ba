/* Functions returning floating values become procedures delivering their
   result through a parameter; every return, bare or not, must keep the
   original value flow. */
#include <stdio.h>

double g;

double clamp(double v, double lo, double hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void store(double v) {
    if (v < 0.0) return;
    g = v;
}

double poly(double v) {
    double r = 1.0;
    int k;
    for (k = 0; k < 3; k++) r = r * v + k;
    return r;
}

int main(void) {
    double v;
    for (v = -2.0; v <= 2.0; v = v + 0.75) {
        store(v);
        printf("%g %g %g %g\n", v, clamp(v, -1.0, 1.5), poly(v), g);
    }
    printf("%g\n", clamp(poly(0.5), 0.0, clamp(3.0, 1.0, 2.0)));
    return 0;
}
