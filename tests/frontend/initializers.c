/* Initializer lists as C fills them: inner braces left out, designators of
   members and elements in any order with the gaps zero, the order going on
   after a designator (into the next member, past the end of an inner
   array), a later designator giving an element again, strings for arrays
   of characters with and without braces, a union by its first member and
   the zero initializer {0}. */
#include <stdio.h>

struct pt {
    double x, y;
};
struct rec {
    int id;
    struct pt at[2];
    char tag[4];
    double w;
};
union val {
    double d;
    long bits;
};
struct box {
    union val v;
    int n;
};

static double grid[2][3] = {1, 2, 3, 4};
static struct rec recs[3] = {1, 0.5, 1.5, 2.5, 3.5, "ab", 9, [2].at[1].y = 7, "cd", 6};
static struct pt pts[4] = {[2] = {.y = 2}, [0].x = 1, 3, {4, 5}};
static int ints[8] = {[5] = 5, 6, 7, [1] = 1, [5] = 50};
static char words[2][5] = {{"one"}, "two"};
static struct box boxes[2] = {{{1.5}, 2}, [1].v = {.d = 0.25}};
static struct rec zero = {0};
static struct rec zeros[2] = {0};

static void show_rec(const struct rec *r)
{
    printf("%d (%g %g) (%g %g) %s %g\n", r->id, r->at[0].x, r->at[0].y, r->at[1].x, r->at[1].y, r->tag, r->w);
}

int main(void)
{
    int i, j;
    double x = 0.75;
    struct rec local = {.w = x, .at[1] = {x, -x}, .tag = "xy", 4};
    double m[3][2] = {x, 2 * x, [2][1] = x + 1, [1] = 5};
    struct pt lp[2] = {x, x * x, [1].y = 3};
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++) printf("%g ", grid[i][j]);
    printf("\n");
    for (i = 0; i < 3; i++) show_rec(&recs[i]);
    for (i = 0; i < 4; i++) printf("(%g %g) ", pts[i].x, pts[i].y);
    printf("\n");
    for (i = 0; i < 8; i++) printf("%d ", ints[i]);
    printf("\n%s %s\n", words[0], words[1]);
    for (i = 0; i < 2; i++) printf("%g %d\n", boxes[i].v.d, boxes[i].n);
    show_rec(&zero);
    show_rec(&zeros[1]);
    show_rec(&local);
    for (i = 0; i < 3; i++) printf("%g %g\n", m[i][0], m[i][1]);
    printf("%g %g %g %g\n", lp[0].x, lp[0].y, lp[1].x, lp[1].y);
    return 0;
}
