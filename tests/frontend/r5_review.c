/* Forms whose storage once changed what the program computes. */
#include <stdio.h>

int main(void)
{
    char c = 'x';
    short s = 2;
    float f = 1.5f;
    double z = -0.0;

    /* unary plus promotes: +c has the size of an int */
    printf("plus %d %d %d %g %g\n", (int)sizeof(+c), (int)sizeof +s, (int)sizeof(+f), +f, +z);
    return 0;
}
