/* C99 inline functions and their redeclarations: a declaration without
   inline (before or after the definition) makes the definition external,
   which the program then links against. */
#include <stdio.h>
inline int square(int x) { return x * x; }
int square(int x);
inline double twice(double);
double twice(double x) { return 2 * x; }
static inline double half(double x) { return x / 2; }
static double half(double x);
int main(void)
{
    int (*f)(int) = square;
    printf("%d %d %g %g\n", square(7), f(3), twice(1.25), half(5));
    return 0;
}
