/* Recursive and mutually recursive functions with floating results, and
   bare returns in functions whose result moves into a parameter. */
#include <stdio.h>

double power(double b, int n) {
    if (n == 0) return 1.0;
    if (n % 2) return b * power(b, n - 1);
    return power(b * b, n / 2);
}

double odd_sum(double x, int n);

double even_sum(double x, int n) { return n <= 0 ? 0.0 : x + odd_sum(x * 0.5, n - 1); }

double odd_sum(double x, int n) {
    if (n <= 0) return 0.0;
    return x - even_sum(x * 0.5, n - 1);
}

double fib(double a, double b, int n) { return n == 0 ? a : fib(b, a + b, n - 1); }

void fill(double *out, double x, int n) {
    if (n == 0) return;
    *out = power(x, n);
    fill(out + 1, x, n - 1);
}

int main(void) {
    double r[4];
    double x = 1.1;
    fill(r, x, 4);
    printf("%.10g %.10g %.10g\n", power(x, 7), even_sum(x, 6), fib(0.5, x, 12));
    printf("%.10g %.10g %.10g %.10g\n", r[0], r[1], r[2], r[3]);
    return 0;
}
