/* The Rosenbrock function and its gradient, written by hand. Once the
   translator runs end to end, tavo differentiates f itself. */
#include <stdio.h>

double f(double x, double y)
{
    double a = 1.0 - x;
    double b = y - x * x;
    return a * a + 100.0 * b * b;
}

int main(void)
{
    double x = -1.2, y = 1.0;
    double gx = -2.0 * (1.0 - x) - 400.0 * x * (y - x * x);
    double gy = 200.0 * (y - x * x);
    printf("f(%g, %g) = %.6f\n", x, y, f(x, y));
    printf("df/dx = %.6f  df/dy = %.6f\n", gx, gy);
    return 0;
}
