/* A program's own declarations of library functions after their headers,
   as older and generated code writes them: the header's attributes that
   such a declaration inherits are not its own. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
double sqrt(double);
extern double fabs(double x);
double atan2(double, double);
int abs(int);
size_t strlen(const char *s);
int main(void)
{
    const char *word = "tangent";
    printf("%g %g %.6f\n", sqrt(2.25), fabs(-3.5), atan2(1.0, 1.0));
    printf("%d %d\n", abs(-7), (int)strlen(word));
    return 0;
}
