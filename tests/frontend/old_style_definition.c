/* Old-style definitions whose parameters callers without a prototype pass
   promoted: a float parameter receives a double and a char one an int.
   Written as prototypes, the definitions would no longer match them. */
#include <stdio.h>
double half();
int upper();
double half(x) float x;
{
    return x / 2;
}
int upper(c) char c;
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
int main(void)
{
    float f = 1.5f;
    printf("%g %g\n", half(f), half(3.0));
    printf("%c%c\n", upper('q'), upper('Q'));
    return 0;
}
