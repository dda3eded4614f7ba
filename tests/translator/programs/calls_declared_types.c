/* Active values handed to functions tavo does not translate go as their
   declared type: a long double to printf's %Lg (through a typedef, an
   expression, a cast that the derivative statements drop), a float
   rounded as the original rounds it. The size of a value is that of its
   type, as in the original; the size of an object is the translated one. */
#include <stdio.h>

typedef long double wide;

int main(void)
{
    wide w = 1.75L;
    long double ld = 2.5L;
    const long double half = 0.5L;
    float f = 1.1f;
    double d = 1.0 / 3.0;

    printf("long %Lg %Lg %Lg %.12Lg\n", w, ld * 2, half + w, (long double)d);
    printf("float %.9g %.9g %.17g\n", f * 1.1f, (float)d, d);
    printf("sizes %d %d %d %d\n", (int)sizeof(+f), (int)sizeof(-ld), (int)sizeof(f * 2.0f),
           (int)sizeof(+w));
    return 0;
}
