/* User and system includes, user defines and a define with quotes. */
#include <stdio.h>
#include <math.h>
#include "inc.h"
#define TWICE(x) (2 * (x))
#define GREETING "hi"

int span(range_t r)
{
    return SCALE * (r.hi - r.lo);
}

int main(void)
{
    range_t r = {2, 7};
    printf("%s %d %d %.3f\n", GREETING, span(r), TWICE(span(r)), fabs(-2.5));
    return 0;
}
