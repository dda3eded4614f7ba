// extern "C" blocks and declarations in the user's code.
#include <cstdio>

extern "C" {
double half(double v);
int twice(int n) { return 2 * n; }
}

extern "C" double half(double v) { return v / 2.0; }

int main()
{
    printf("%.17g %d\n", half(5.0), twice(21));
    return 0;
}
