/*
 * Gives a power-of-ten ratio; config.h must precede math.h, which declares exp10 conditionally.
 */
#include "config.h"
#include <math.h>

/* 10^k / 10^DIGITS */
double scale(int k)
{
    return exp10(k) / exp10(CONFIG_DIGITS);
}
