/* Side effects inside subscripts run once, also where the access is
   rewritten (compound assignments) or differentiated. */
#include <stdio.h>

static int next(int *c) { return (*c)++; }

int main(void) {
    double a[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int ia[4] = {1, 2, 3, 4};
    double x = 1.5, y = 3.0;
    int i = 0, c = 0, m;
    a[i++] += x;
    a[i++] = x * y;
    a[next(&c) + 2] += y;
    a[next(&c) + 2] = a[i] + x * a[0];
    ia[i++] += 5;
    m = ia[i--]++;
    for (m = 0; m < 6; m++) printf("%.6f\n", a[m]);
    printf("%d %d %d %d %d %d\n", i, c, ia[0], ia[1], ia[2], ia[3]);
    return 0;
}
