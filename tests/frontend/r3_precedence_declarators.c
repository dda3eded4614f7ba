/* Precedence, constants and declarators that a printer can get wrong. */
#include <stdio.h>

/* Main prints expressions whose value depends on how operators group or how a declarator is read,
   many of them beside a variant with other parentheses. The functions and tables above it supply
   pointers to rows and to functions, as variables and as return values. Most lines use a, b and c
   at their starting values 5, -3 and 2, so a is restored after its decrement and x is reloaded
   before each compound assignment. */
typedef double *dptr;
typedef int arr3[3];
struct pt { int x, y; };

static int table[2][3] = {{1, 2, 3}, {4, 5, 6}};
static int (*prow)[3] = table;
static int add1(int v) { return v + 1; }
static int (*fp)(int) = add1;
static int (*fps[2])(int) = {add1, add1};
static const char *const names[] = {"a", "b"};
static dptr dp_null;

static int *first(int *p) { return p; }
/* A function that returns a pointer to a row of three ints. The row lies in a static table, so the
   pointer stays valid after the return; i must be 0 or 1. */
static int (*getrow(int i))[3] { return &table[i]; }
static int twice(int v) { return 2 * v; }
static int (*pick(int k))(int) { return k ? twice : add1; }

int main(void)
{
    int a = 5, b = -3, c = 2, n = 4;
    int *p = &a, **pp = &p;
    unsigned u = 4294967295u;
    unsigned long ul = 4294967295ul;
    /* Written as a subtraction because 2147483648 would not fit a 32-bit long before the minus is
       applied. */
    long neg = -5l, lm = -2147483647L - 1;
    unsigned big = 0x80000000u;
    double d = 2.0, e = 0.5;
    struct pt s = {3, 4}, *ps = &s;
    arr3 z = {7, 8, 9};
    dptr q = &d;
    int x;

    printf("neg %d %d %d\n", a - -b, a - (-b), -(-a));
    /* The blank in a / *p keeps the slash and star from opening a comment. *p**p is the product of
       two dereferences, 25. */
    printf("deref %d %d %d\n", a / *p, a * *p, *p**p);
    printf("addr %d\n", a & *&b);
    printf("compl %d %d %d\n", ~(a | c), ~a | c, ~(a + b));
    /* Addition binds tighter than a shift, so 1 << c + 1 is 1 << 3, or 8, while a + (c << 1) needs
       its parentheses to give 9. */
    printf("shift %d %d %d %d\n", (a + c) << 1, a + (c << 1), a << (c + 1), 1 << c + 1);
    printf("cond %d %d %d\n", (a > c ? a : c) + 1, a > c ? (a, c) : b, (a ? b : c) ? 7 : 8);
    printf("assign %d\n", (x = a + 1) * 2);
    x = a; x += c << 1; printf("cassign %d\n", x);
    x = a; x *= c + 1; printf("cassign2 %d\n", x);
    /* The right side is taken whole: subtracting -2 gives 7, and the next line shifts 5 by 2 ^ 1 =
       3 to reach 40. */
    x = a; x -= -c; printf("cassign3 %d\n", x);
    x = a; x <<= c ^ 1; printf("cassign4 %d\n", x);
    /* Relational operators bind tighter than ==, so both forms compare 0 with 1 and print 0. */
    printf("rel %d %d\n", (a < c) == (b < c), a < c == b < c);
    printf("bits %d %d %d\n", (a & c) == 0, a & (c == 0), (a | b) & c);
    printf("logic %d %d\n", (a || b) && 0, a || (b && 0));
    printf("minus %d %d %d\n", a - (b - c), (a - b) - c, a - b - c);
    printf("div %d %d %d\n", a / (c * 2), a / c * 2, a % (c + 1));
    printf("unsigned %u %lu %u %d\n", u, ul, big, u == 4294967295u);
    printf("long %ld %ld %ld\n", neg, lm, -neg);
    /* one increment per call: two in one argument list are unsequenced */
    printf("inc %d", -(--a));
    printf(" %d\n", +(++a));
    printf("ptr %d %d %d\n", **pp, *first(&b) - -1, ps->x * -ps->y);
    printf("arrays %d %d %d %d\n", prow[1][2], (*prow)[1], (*getrow(1))[0], z[2]);
    /* A function pointer can be called with or without the star; pick(1) gives twice and 8,
       pick(0) gives add1 and 5. */
    printf("fptr %d %d %d %d %d\n", fp(1), (*fp)(2), fps[1](3), pick(1)(4), (*pick(0))(4));
    printf("typedef %g %s %d\n", *q / e, names[1], dp_null == 0);
    printf("sizeof %d\n", (int)(sizeof s / sizeof(int)));
    printf("casts %d %g\n", (int)-d, (double)(a - 1) / n);
    printf("char %d %d\n", '\0' + '\a', '\v' + '\\');
    return 0;
}
