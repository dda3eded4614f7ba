/* Calls of functions tavo does not translate: the C library (printf and
   the math functions, variadic arguments included) receives plain values;
   void* parameters pass any data. The user's own prototypes of library
   functions keep the header's types. */
#include <math.h>
#include <stdio.h>
#include <string.h>

double erf(double);
double sin(double u), wsin = 0.25;

double area(double r) { return 3.0 * r * r; }

int main(void) {
    double x = 0.75, y, z, e;
    double a[3] = {1.0, 2.0, 3.0}, b[3];
    int ex;
    float f = 1.25f;
    y = sqrt(x) + exp(x * 2.0);
    z = pow(x, 3.0) - floor(y) + fabs(-x);
    e = frexp(y * 8.0, &ex);
    memcpy(b, a, sizeof a);
    b[1] = b[1] + hypot(x, y);
    printf("%.10g %.10g %.10g %d\n", y, z, e, ex);
    printf("%.10g %.10g %.10g %.10g\n", area(x), area(y) * 2.0, (double) f, x * y);
    printf("%.10g %.10g %.10g\n", b[0], b[1], b[2]);
    printf("%s %d %.3f\n", "done", (int) (y * 10.0), cos(x) + sin(x));
    printf("%.10g\n", erf(x) + erf(y * 0.5) + sin(wsin * x));
    return 0;
}
