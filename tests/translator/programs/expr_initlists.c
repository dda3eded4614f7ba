/* Initializer lists of active arrays and structures: int and negative
   constants, nested lists, members of mixed types, and lists of
   non-constant values in a block. sizeof measures objects as declared. */
#include <stdio.h>
#include <string.h>

struct mix { int c; double w; };

double g[3] = {1, -2.0, 3.5};
double gm[2][2] = {{1, 2.5}, {-3, 4}};
struct mix gs = {7, 8};

static double f(double x, double y) {
    double c[3] = {x, 2.0 * y, x * y};
    double d[4] = {1, -x};
    double e[4];
    int n = sizeof(c) / sizeof(c[0]);
    memcpy(e, c, sizeof(c));
    e[3] = n;
    return c[0] + c[1] + c[2] + d[0] + d[1] + d[2] + e[0] + e[2] + e[3];
}

int main(void) {
    struct mix ls = {3, -0.5};
    printf("%.6f %.6f %.6f\n", g[0], g[1], g[2]);
    printf("%.6f %.6f %.6f %.6f\n", gm[0][0], gm[0][1], gm[1][0], gm[1][1]);
    printf("%d %.6f %d %.6f\n", gs.c, gs.w, ls.c, ls.w);
    printf("%.6f\n", f(1.5, 2.0));
    return 0;
}
