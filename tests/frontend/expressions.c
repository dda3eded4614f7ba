/* Operators, constants and conversions of C, each result printed. */
#include <ctype.h>
#include <stdio.h>

/* Main works through the operators in groups and prints each group on a labelled line. The
   variables i, j and k carry their values from one group to the next, and counter is shared with
   bump, so an inserted or reordered statement alters the lines after it. */
static int counter = 0;

static int bump(void)
{
    counter++;
    return counter;
}

int main(void)
{
    char c = 'a', nl = '\n', q = '\'', bs = '\\', zero = '\0';
    short s = -12;
    int i = 7, j = 3, k;
    long l = 100000L;
    unsigned u = 40000u;
    unsigned long ul = 123456ul;
    float f = 2.5f;
    double d = 1e-3, e = 6.25;
    long double ld = 2.5L;
    int hex = 0x1F, oct = 017;
    unsigned int big = 0xFFFFFFFF;
    const char *str = "tab\there \"quoted\"\n";

    printf("chars %c %d %d %d %d\n", c, nl, q, bs, zero);
    printf("ints %d %d %ld %u %lu %d %d %u\n", s, i, l, u, ul, hex, oct, big);
    printf("floats %g %g %g %Lg\n", f, d, e, ld);
    printf("%s", str);
    printf("concat " "of " "strings\n");

    /* arithmetic and precedence */
    printf("arith %d %d %d %d %d\n", i + j * 2, (i + j) * 2, i / j, i % j, -i + -(-j));
    printf("mixed %g %g %g\n", i / 2.0, (double)i / j, e * (d + 1) - f / 4);
    printf("compare %d %d %d %d %d %d\n", i < j, i > j, i <= 7, i >= 8, i == 7, i != 7);
    printf("logic %d %d %d %d\n", i && j, i || 0, !i, !(i > j) || (j > 0 && i < 10));
    /* The shifts bind looser than + but tighter than &, so the parentheses in the last argument
       are needed: (7 & 1) << (3 | 1) is 1 << 3, or 8. */
    printf("bits %d %d %d %d %d %d %d\n", i & j, i | j, i ^ j, ~i, i << 3, 256 >> 2, (i & 1) << (j | 1));
    printf("shift-prec %d %d\n", (i < j) << 2, (i | 1) >> 1);

    /* assignments and steps */
    k = i;
    /* From 7, k runs through 12, 10, 30, 7, 2, 32, 16, 0, 48 and 33, each step using the result
       before it. */
    k += 5; printf("k %d\n", k);
    k -= 2; printf("k %d\n", k);
    k *= 3; printf("k %d\n", k);
    k /= 4; printf("k %d\n", k);
    k %= 5; printf("k %d\n", k);
    k <<= 4; printf("k %d\n", k);
    k >>= 1; printf("k %d\n", k);
    k &= 0x0F; printf("k %d\n", k);
    k |= 0x30; printf("k %d\n", k);
    k ^= 0x11; printf("k %d\n", k);
    i = k++;
    printf("post %d %d\n", i, k);
    i = ++k;
    printf("pre %d %d\n", i, k);
    i = k--;
    printf("post-dec %d %d\n", i, k);
    i = --k;
    printf("pre-dec %d %d\n", i, k);
    printf("neg-dec %d\n", - --k);
    /* The blank between the two minus signs matters: without it the tokens would be read as a
       decrement followed by a minus. k drops to 32 and -32 is printed. */
    i = j = 4;
    printf("chain %d %d\n", i, j);

    /* conditional, comma, casts, sizeof */
    printf("cond %d %d\n", i > 3 ? 10 : 20, i < 3 ? 1 : j > 3 ? 2 : 3);
    /* The comma operator runs the calls from left to right and keeps the last value, so k and
       counter are both 3. */
    k = (bump(), bump(), bump());
    printf("comma %d %d\n", k, counter);
    /* The work is done in the header: the pairs are 0 and 10, 3 and 9, 6 and 8, then 9 and 7 stop
       the loop. */
    for (i = 0, j = 10; i < j; i += 3, j--)
        ;
    printf("for-comma %d %d\n", i, j);
    printf("casts %d %g %d %u\n", (int)e, (double)(i + 1) / 2, (char)(300), (unsigned char)200);
    printf("sizeof %d %d %d %d %d\n", (int)sizeof(int), (int)sizeof(double *), (int)sizeof i,
           (int)sizeof(e + 1), (int)sizeof(unsigned long));
    /* Both *& pairs cancel out, leaving 9 + (9 & 7), which is 10. */
    printf("addr %d\n", *&i + (i & *&j));
    /* library macros whose expansion spans the lines of a header */
    printf("ctype %d %c %d\n", isdigit('7') != 0, toupper('q'), isspace(c) != 0);
    return 0;
}
