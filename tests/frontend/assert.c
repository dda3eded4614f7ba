/* assert() expands to a statement expression under a GNU preprocessor. */
#include <assert.h>
#include <stdio.h>
static int half(int n) { assert(n % 2 == 0); return n / 2; }
int main(void)
{
    int v = half(8);
    assert(v == 4 && "four");
    printf("%d %s\n", v, __func__);
    return half(3);
}
