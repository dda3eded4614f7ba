/* Old-style parameter declarations in any order and grouping, of pointers
   and arrays, and a parameter that none declares (an int). */
#include <stdio.h>
long mix(a, b, n, p) int n; double a, *p; long b;
{
    return (long)(a * b) + n + (long)*p;
}
static double sum(v, n) double v[];
{
    double s = 0;
    while (n-- > 0)
        s += v[n];
    return s;
}
double scale(x, k) double x; int k;
{
    return x * k;
}
int main(void)
{
    double v[] = {0.5, 1.25, 2};
    printf("%ld %g %g\n", mix(1.5, 4L, 3, v), sum(v, 3), scale(v[1], 3));
    return 0;
}
