/*
 * Holds a shared pointer, null until choose stores sin (nonzero k) or cos.
 */
#include <math.h>

double (*chosen)(double);

void choose(int k)
{
    chosen = k ? sin : cos;
}
