/* A declaration without a prototype before the definition, as older C
   writes it: calls through it pass promoted arguments, which the
   definition's parameters take as they are. */
#include <stdio.h>

double half();
static long twice();
int count();

double half(double x)
{
    return x / 2;
}

static long twice(long n)
{
    return 2 * n;
}

int main(void)
{
    double d = 3.0;
    printf("%g %g %ld %d\n", half(5.0), half(d + 1), twice(21L), count());
    return 0;
}

int count()
{
    return 7;
}
