/* Numerical code with math.h and stdio.h: what a user differentiates. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

/* Main prints the results of an integral, a root iteration, a recursion and a sum over an array,
   then some library calls. simpson takes its integrand as a function pointer and is given f, while
   the other helpers stand alone. */
#define STEPS 200

static double f(double x)
{
    /* pow with exponent 1.5 gives NaN for a negative x, so f is meant for x from 0 up, as in the
       range 0 to 3 used here. */
    return sin(x) * exp(-x / 4.0) + pow(x, 1.5) / (1.0 + x * x);
}

static double simpson(double (*g)(double), double a, double b, int n)
{
    double h = (b - a) / n, s = g(a) + g(b);
    int i;
    /* Simpson's rule weights odd inner points by 4, even ones by 2 and the two ends by 1, so n
       must be even and positive. */
    for (i = 1; i < n; i++)
        s += (i % 2 ? 4.0 : 2.0) * g(a + i * h);
    return s * h / 3.0;
}

static double newton_sqrt(double y)
{
    double x = y > 1.0 ? y : 1.0;
    int it = 0;
    /* The limit of 100 steps ends the loop where rounding keeps the absolute tolerance out of
       reach, as it can for large y. For y = 2 the guesses start 2, 1.5, 1.41667. */
    while (fabs(x * x - y) > 1e-12 && it < 100) {
        x = 0.5 * (x + y / x);
        it++;
    }
    return x;
}

static long factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }

double energy(const double *x, int n)
{
    double e = 0.0;
    int i;
    /* Each pass reads a neighbour, so the loop stops one short and the last element adds no
       cosine. n must be at least 2, as x[1] is read below. */
    for (i = 0; i < n - 1; i++) {
        double dx = x[i + 1] - x[i];
        e += dx * dx + 0.5 * cos(x[i]);
    }
    return sqrt(e) + log(1.0 + fabs(x[0])) + atan2(x[1], x[n - 1]);
}

int main(void)
{
    double x[5] = {0.1, 0.7, -0.3, 1.2, 2.0};
    double *heap;
    char line[64];
    int i;

    printf("integral %.10f\n", simpson(f, 0.0, 3.0, STEPS));
    printf("sqrt2 %.12f %.12f\n", newton_sqrt(2.0), sqrt(2.0));
    printf("fact %ld\n", factorial(10));
    printf("energy %.10f\n", energy(x, 5));
    heap = (double *)malloc(5 * sizeof(double));
    for (i = 0; i < 5; i++)
        heap[i] = x[i] * x[i];
    printf("heap %.4f %.4f\n", heap[4], floor(heap[3] * 10) / 10);
    free(heap);
    sprintf(line, "%d-%s-%.2f", 42, "ok", M_PI);
    puts(line);
    putchar('!');
    putchar('\n');
    printf("misc %g %g %g %g\n", ceil(2.1), fmod(7.5, 2.0), tanh(0.5), log10(1000.0));
    return 0;
}
