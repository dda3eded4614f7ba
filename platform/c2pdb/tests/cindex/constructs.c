/* The C forms c2pdb converts or refuses, for the layer against the shared
   library: every cursor, type, extent and token of this file. */
# 1 "constructs.c"
# 1 "/usr/include/sys/fake.h" 1 3 4
typedef unsigned long size_t;
extern double strtod(const char* __restrict n, char** __restrict e) __attribute__((__nothrow__, __leaf__));
extern int printf(const char* __restrict fmt, ...) __asm__(
    ""
    "printf_alias");
typedef __builtin_va_list va_list;
# 6 "constructs.c" 2
typedef double real, *realp;
typedef real vec[3];
struct point {
    real x, y;
    int tag : 3;
    unsigned : 0;
    struct {
        int a;
    } inner;
    union {
        int i;
        float f;
    };
};
union u {
    int i;
    double d;
};
enum color { RED, GREEN = 4, BLUE = GREEN << 1, NEG = -3 };
static const int table[] = {1, 2, [4] = 5};
int later_a = 1, *later_b, later_c[2][3];
_Thread_local int tl;
extern int ext;
register int* f_reg(int);
int old_style(a, b)
int a;
double b;
{ return a + (int)b; }
static inline real sq(real v) { return v * v; }
real (*pick(int which))(real);
void (*handlers[2])(int, ...);
struct point make(real x, real y) {
    struct point p = {.x = x, .y = y, .tag = 1};
    struct point q = (struct point){x, y};
    p.inner.a = q.tag;
    p.i = 3;
    return p;
}
real kitchen(int n, real* a, vec v, __builtin_va_list ap, ...) {
    real s = 0.0, t = 1.5e-3f, w = 2.0L;
    long long big = 123456789012LL;
    unsigned long long ubig = 0xffffffffffffffffULL;
    char c = '\n', d = 'x';
    const char* str =
        "a"
        "b\t"
        L""
        "";
    int i, j;
    int vla[n];
    for (i = 0; i < n; i++) {
        if (a[i] > 0 && !(i % 2) || i == 3)
            s += a[i] * v[i % 3];
        else if (a[i] < 0)
            continue;
        else
            break;
    }
    for (int k = 0, m = 1; k < 2; ++k, m--) s -= k;
    while (s > 100) s /= 2;
    do {
        s = -s;
    } while (s < 0);
    switch (n) {
        case 1:
        case 2 ... 3:
            s = 0;
            break;
        default:;
    }
    i = sizeof(struct point) + sizeof s + __builtin_offsetof(struct point, y) + _Alignof(double);
    j = (int)s, i = j ? i : j;
    s = ({
        real z = s;
        z + 1;
    });
    t = __builtin_va_arg(ap, double);
    s += _Generic(s, double : 1, default : 2);
    s += sq(s) + (*pick(1))(t) + ~i + -i + +i + !i;
    s += (&vla[0])[0] + *a + c + d + big + ubig + str[0] + w;
    _Complex double z = 1.0;
    s += __real__ z;
    void* where = &&out;
    goto* where;
out:
    goto done;
done:
    __asm__("nop");
    return s > 0 ? s : t;
}
/* Extents that end on a token only the lexer can measure: a dollar, a
   continued line, a character beyond ASCII, a prefixed literal, a question
   mark right after a name. */
int dollar$sign = 1, naïve = 2;
int conti\
nued = 3;
const char* prefixed = u8"x";
// clang-format off
int asked(int later) { return later?dollar$sign:conti\
nued; }
// clang-format on
/* Errors, with no near names offered. */
int misspelt(struct point* p) { return p->tga + later_d; }
