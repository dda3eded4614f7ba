/* The noreturn of stdnoreturn.h on a function of another unit: the
   translation keeps it on both declarations, or the functions that end in
   a call of it would draw -Wreturn-type. */
#include <stdio.h>
#include <stdlib.h>
#include <stdnoreturn.h>

noreturn void give_up(const char *why);

void give_up(const char *why)
{
    fputs(why, stderr);
    exit(2);
}

/* An int result stays a result: falling off its end would be warned of. */
int checked_index(int k)
{
    if (k >= 0) return k;
    give_up("negative index\n");
}

double first_or_stop(const double *v, int k)
{
    if (k >= 0) return v[0] * v[checked_index(k)];
    give_up("negative index\n");
}
