/* printf listed as an inactive function: it is still a library function
   that tavo does not write, so it must get the values of active doubles. */
#include <stdio.h>

double half(double v) { return v * 0.5; }

int main(void)
{
    double x = 0.75, y = half(x) + 1.0;
    printf("%.6g %.6g\n", x, y);
    return 0;
}
