/* offsetof: members, nested members, subscripts, typedef names and members
   of anonymous unions; in expressions, initializers (also of file-level and
   static tables), and to reach a member through its byte offset. */
#include <stddef.h>
#include <stdio.h>
struct pair { short lo, hi; };
typedef struct {
    char tag;
    int vals[4];
    struct pair range[2];
    union { int count; long big; };
    long last;
} record_t;
struct point { double x, y; };
static const size_t where_y = offsetof(struct point, y);
/* Tables at file scope are constant expressions: nothing may move out. */
static const size_t table[] = {offsetof(record_t, vals), offsetof(record_t, range[1].lo)};
static int counter;
static unsigned long where_counter[] = {(unsigned long)&counter};
static double *member(void *object, size_t offset)
{
    return (double *)((char *)object + offset);
}
static long *long_member(void *object, size_t offset)
{
    return (long *)((char *)object + offset);
}
int main(void)
{
    record_t r = {'a', {1, 2, 3, 4}, {{5, 6}, {7, 8}}, {0}, 9};
    struct point p = {7.25, 8.75};
    size_t offsets[] = {offsetof(record_t, vals), offsetof(record_t, last)};
    static const size_t local_table[] = {offsetof(record_t, last)};
    r.big = 10;
    printf("%d %d %d %d\n", (int)table[0], (int)table[1], (int)local_table[0],
           where_counter[0] == (unsigned long)&counter);
    printf("%d %d %d %d\n", (int)offsetof(record_t, tag), (int)offsetof(record_t, vals[2]),
           (int)offsetof(record_t, range[1].hi), (int)offsetof(record_t, big) == (int)offsetof(record_t, count));
    printf("%d %d %d\n", (int)offsets[0], (int)offsets[1], offsetof(struct point, x) == 0);
    printf("%ld %ld\n", *long_member(&r, offsetof(record_t, big)), *long_member(&r, offsets[1]));
    *member(&p, where_y) += 1;
    printf("%g %g\n", *member(&p, offsetof(struct point, x)), p.y);
    return 0;
}
