/* Declarations and types: structs, unions, enums, typedefs, pointers,
   arrays and functions pointers, with initializer lists. */
#include <stdio.h>
#include <string.h>

/* Main fills values of these types from initializers, hands them to small helpers and prints what
   comes back, so a misread layout or declarator changes the output. Points reach midpoint as
   copies, while the box and the arrays are reached through pointers, which is why scale changes
   the caller's vector. The order of steps in main matters, since the union, the vector and the
   token are overwritten between prints. */
#define N 3

typedef double real;
typedef real vec[N];

struct point {
    real x, y;
};

typedef struct {
    struct point corner[2];
    char name[16];
    /* Three bits hold 0 to 7 and the five of mode 0 to 31, so the 5 and 17 given in main fit
       without loss. */
    unsigned flags : 3;
    unsigned mode : 5;
} box;

union number {
    int i;
    float f;
    char bytes[4];
};

enum color { RED, GREEN = 5, BLUE };
typedef enum { SMALL = 1, LARGE = 10 } size_kind;

struct node {
    int value;
    struct node *next;
};

/* kind has to be set together with the union member it describes, because num and word share
   storage and nothing else tells which was stored last. */
struct token {
    enum { NUMBER, WORD } kind;
    union {
        double num;
        char word[8];
    };
};

typedef int (*binop)(int, int);

static int add(int a, int b) { return a + b; }
static int mul(int a, int b) { return a * b; }

static int apply(binop op, int a, int b) { return op(a, b); }
static int apply2(int (*op)(int, int), int a, int b) { return (*op)(a, b); }

static struct point midpoint(struct point a, struct point b)
{
    struct point m;
    m.x = (a.x + b.x) / 2;
    m.y = (a.y + b.y) / 2;
    return m;
}

static double area(const box *b)
{
    return (b->corner[1].x - b->corner[0].x) * (b->corner[1].y - b->corner[0].y);
}

static void scale(vec v, real f)
{
    int i;
    for (i = 0; i < N; i++)
        v[i] *= f;
}

/* The row length is part of the parameter's type, so rows[n - 1] steps over whole rows. n must be
   at least 1; grid with n = 2 gives grid[1][2], which is 6. */
static double corner(double (*rows)[3], int n) { return rows[n - 1][2]; }

static double trace(double m[][3], int n)
{
    double t = 0;
    int i;
    for (i = 0; i < n; i++)
        t += m[i][i];
    return t;
}

double grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
const char *names[] = {"alpha", "beta", "gamma"};
static int primes[] = {2, 3, 5, 7, 11};

int main(void)
{
    struct point p = {1.0, 2.0}, q = {3.0, 6.0}, m;
    box b = {{{0, 0}, {4, 2.5}}, "crate", 5, 17};
    union number num;
    enum color c = BLUE;
    size_kind sz = LARGE;
    /* A node can take the address of one declared earlier in the same declaration, hence the
       backward order; the null in n3 ends the walk. */
    struct node n3 = {3, 0}, n2 = {2, &n3}, n1 = {1, &n2}, *it;
    binop ops[2] = {add, mul};
    int (*fp)(int, int) = mul;
    vec v = {1, 2, 3};
    double id3[3][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    char buf[32];
    int total = 0, i;
    int *pi = &primes[1], **ppi = &pi;

    m = midpoint(p, q);
    printf("mid %g %g\n", m.x, m.y);
    printf("box %s %g %u %u\n", b.name, area(&b), b.flags, b.mode);
    /* Clearing the whole int first gives the other bytes a known value, so setting byte 0 yields 1
       on a little-endian machine. */
    num.i = 0;
    num.bytes[0] = 1;
    printf("union %d %d\n", num.i, (int)sizeof(union number));
    num.f = 1.5f;
    printf("union f %g\n", num.f);
    printf("enums %d %d %d %d %d\n", RED, GREEN, c, sz, SMALL);
    for (it = &n1; it != 0; it = it->next)
        total += it->value;
    printf("list %d\n", total);
    printf("fp %d %d %d %d\n", apply(add, 2, 3), apply(ops[1], 4, 5), apply2(fp, 6, 7), ops[0](1, 1));
    scale(v, 2.0);
    printf("vec %g %g %g\n", v[0], v[1], v[2]);
    printf("grid %g %g trace %g corner %g\n", grid[1][2], grid[0][1] + grid[1][0], trace(id3, 3), corner(grid, 2));
    {
        double (*rowp)[3] = (double (*)[3])&grid[0][0];
        printf("rowp %g\n", rowp[1][1]);
    }
    for (i = 0; i < 3; i++)
        printf("name %s %c %d\n", names[i], names[i][0], (int)strlen(names[i]));
    printf("ptr %d %d %d\n", *pi, **ppi, *(pi + 2));
    strcpy(buf, names[2]);
    strcat(buf, "-x");
    printf("buf %s\n", buf);
    (&p)->x = 9;
    printf("arrow %g\n", (&p)->x);
    {
        struct token tk;
        tk.kind = WORD;
        strcpy(tk.word, "abc");
        printf("token %d %s %d\n", tk.kind, tk.word, tk.kind == WORD);
        tk.kind = NUMBER;
        tk.num = 2.5;
        printf("token %d %g\n", tk.kind, tk.num);
    }
    return 0;
}
