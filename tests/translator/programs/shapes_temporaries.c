/* Temporaries whose declarators are not plain: pointers to arrays, of
   int and of active elements, hoisted out of calls whose other arguments
   change a variable; and sizeof operands written as the program has them
   (no hoisting, no value wrapper changing their size). */
#include <stdio.h>

static int itab[2][3] = {{1, 2, 3}, {4, 5, 6}};
static double dtab[2][2] = {{0.5, 1.5}, {2.5, 3.5}};

static int (*irow(int i))[3] { return &itab[i]; }
static double (*drow(int i))[2] { return &dtab[i]; }
static double scale(double v) { return 3.0 * v; }

int main(void) {
    int k = 0, m = 1;
    char c = 3;
    short s = 2;
    float f = 1.5f;
    double x = 2.0, y;
    printf("%d %d %d\n", ++k, (*irow(1))[2], irow(0)[0][2] + m++);
    y = scale(x) * (*drow(k - 1))[1] + drow(1)[0][0];
    printf("%d %d %.10g\n", k, m, y);
    printf("%d %d %d %d\n", (int)sizeof(-c), (int)sizeof(c + 0), (int)sizeof c, (int)sizeof(~s));
    printf("%d %d %d %d\n", (int)sizeof(!x), (int)sizeof(s, c), (int)sizeof(f + 1), (int)sizeof(-f));
    printf("%d %d\n", (int)sizeof(+c), (int)sizeof(x > 1 ? c : s));
    return 0;
}
