/* Loops, conditionals, switch, goto and labels, do-while, break and
   continue, nested blocks and early returns, over ints and doubles. */
#include <stdio.h>

/* Each helper runs one kind of control flow, and main prints their results between loops of its
   own. The polynomial is evaluated by Horner's rule, from the highest coefficient down. */
static double poly(double x)
{
    double r = 0.0;
    int i;
    for (i = 3; i >= 0; i--)
        r = r * x + (i + 1);
    return r;
}

/* n must be at least 1: 0 halves to itself forever. */
static int collatz(int n)
{
    int steps = 0;
    while (n != 1) {
        if (n % 2 == 0)
            n /= 2;
        else
            n = 3 * n + 1;
        steps++;
    }
    return steps;
}

static const char *kind(int n)
{
    switch (n % 4) {
    case 0:
        return "zero";
    case 1:
    case 2:
        break;
    /* Remainder 3 lands here, and so do negative ones, as -1 % 4 is -1. */
    default:
        return "three";
    }
    return n % 4 == 1 ? "one" : "two";
}

int main(void)
{
    double acc = 1.0, x;
    int i, n = 0;

    for (x = 0.5; x < 2.0; x += 0.5)
        acc *= poly(x);
    printf("poly %.6f\n", acc);

    do {
        n++;
        /* Jumps to the n < 10 test, not past it; the loop ends by break at n = 7. */
        if (n == 3)
            continue;
        if (n > 6)
            break;
    } while (n < 10);
    printf("loop %d collatz %d\n", n, collatz(27));

    for (i = 0; i < 5; i++) {
        if (i == 1)
            goto skip;
        printf("%s ", kind(i));
    skip:;
    }
    printf("\n");
    {
        double y = acc / 3.0;
        int m = (int)y;
        printf("block %.4f %d\n", y, m);
    }
    return 0;
}
