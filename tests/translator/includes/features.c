/* A feature-test macro from a user header, set before the first system
   include: exp10 is declared only under _GNU_SOURCE. */
#include "config.h"
#include <math.h>
#include <stdio.h>

int main(void)
{
    printf("%.1f %d\n", exp10(DIGITS), DIGITS);
    return 0;
}
