/* Less common declarator and initializer forms. */
#include <stdio.h>

/* Functions are reached through typedefs, struct members and a function that returns a pointer,
   and main prints their results next to values from nested, character and enum initializers. pick
   chooses between square and twice, and the table carries its own handlers and function. Main
   returns s + 1, which is 0 only because NEG is -1. */
typedef double func_t(double);
typedef int (*handler_t)(const char *);

struct table {
    int count;
    handler_t handlers[2];
    double (*fn)(double);
    /* A flexible array member adds no elements of its own, so the initializer in main stops at fn
       and t has no room for data. */
    double data[];
};

static double twice(double x) { return 2 * x; }
static double square(double x) { return x * x; }
static int shout(const char *s) { return printf("%s!\n", s); }
static int whisper(const char *s) { return printf("(%s)\n", s); }

static func_t *pick(int which)
{
    return which ? square : twice;
}

static const char *const words[] = {"zero", "one", "two"};
/* The escapes make one character each and the octal one is 'A', so sizeof counts 14 characters and
   the terminating null, 15, and index 12 is the double quote. */
static char greeting[] = "hello\tworld\\\"\101";
static int matrix[2][2][2] = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
enum sign { NEG = -1, NIL, POS };
extern int defined_later;
unsigned char bytes[4] = {0xff, 0x7f, 'A', '\0'};

int defined_later = 17;

int main(void)
{
    static int calls;
    struct table t = {2, {shout, whisper}, twice};
    func_t *f = pick(1);
    double (*g)(double) = pick(0);
    int i, (*h)(const char *) = t.handlers[1];
    char *p = greeting;
    const char *const *w = words;
    enum sign s = NEG;
    struct { int a, b; } pair = {3, 4};
    union { double d; unsigned char c[8]; } u;

    calls++;
    t.handlers[0]("hey");
    h("psst");
    printf("%g %g %g\n", f(3), g(3), t.fn(1.5));
    printf("%s %d %d\n", p, (int)sizeof greeting, greeting[12]);
    for (i = 0; i < 3; i++)
        printf("%s ", w[i]);
    printf("\n%d %d %d %d\n", matrix[1][0][1], **matrix[1], s, POS);
    printf("%d %d %d %d\n", pair.a * pair.b, defined_later, bytes[0] + bytes[1], bytes[2]);
    u.d = 1.0;
    /* On a little-endian machine with IEEE doubles, byte 7 of 1.0 holds the sign and the top
       exponent bits, 0x3f, printed as 63. */
    printf("%d %d\n", u.c[7], calls);
    return s + 1;
}
