/* Integer-valued operators inside active assignments: %, shifts, bitwise
   and logical operators give values without derivative. */
#include <stdio.h>

int main(void) {
    int i, m = 6;
    double x = 1.75, y = 0.0;
    for (i = 0; i < 4; i++) {
        y = y + x * (i % 2);
        y = y + x * (m >> 1) - (i << 2) * x;
        y = y * ((i & 1) | 2) + (double) (i ^ m);
        y = y + x * (i > 1 && m > 2) - x * !(i || 0);
    }
    printf("%.6f\n", y);
    return 0;
}
