/* Shapes the parser stores in ways the converters must take apart:
   comma expressions and parentheses as lists, subscripts of expressions
   without a variable, an empty first dimension, calls through pointers,
   (void) parameter lists, ~x, character constants, register and restrict,
   tags without a type. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

struct point { int x, y; };
enum color { RED, GREEN = 5, BLUE };
struct point;
typedef int (*binop)(int, int);

static int calls;

static int add(int a, int b) { calls++; return a + b; }
static int sub(int a, int b) { calls++; return a - b; }

static const char *name(void) { return "xyz"; }

static int last_of_two(int a, int b)
{
    return a++, a + b;
}

static int sum_rows(int m[][3], int n)
{
    register int i, s = 0;
    for (i = 0; i < n; i++)
        s += m[i][0] + m[i][2];
    return s;
}

static void copy_ints(int *restrict dst, const int *restrict src, int n)
{
    int i;
    for (i = 0; i < n; i++)
        dst[i] = src[i];
}

int main(void)
{
    int grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
    int a[3] = {7, 8, 9}, b[3];
    binop ops[2] = {add, sub};
    int (*fp)(int, int) = sub;
    enum color c = BLUE;
    struct point p = {3, 4};
    char ch = 'q', str[8];
    int i = 1, j, k;
    unsigned u = 5u;

    j = (i + 2) * 3;
    k = (i++, j++, i + j);
    printf("comma %d %d %d %d\n", i, j, k, last_of_two(3, 4));
    printf("subscripts %c %c %d\n", "abc"[i], name()[2], (isdigit('7') != 0) + (isalpha(ch) != 0));
    printf("rows %d\n", sum_rows(grid, 2));
    printf("pointers %d %d %d\n", ops[0](2, 3), ops[1](2, 3), (*fp)(10, 4));
    printf("bits %d %u %d\n", ~i, ~u, ~0 & 0xff);
    printf("chars %c %d %d\n", ch, ch - 'a', '\n');
    copy_ints(b, a, 3);
    printf("copy %d %d %d\n", b[0], b[1], b[2]);
    printf("enum %d %d %d struct %d %d\n", RED, GREEN, c, p.x, p.y);
    strcpy(str, "tag");
    printf("string %s %zu calls %d\n", str, strlen(str), calls);
    return k > 0 ? 0 : 1;
}
