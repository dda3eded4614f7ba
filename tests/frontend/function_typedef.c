/* Functions declared through a typedef name of function type and defined
   later, called directly and through pointers of that type. */
#include <stdio.h>
#include <string.h>
typedef int step_fn(int);
typedef double curve_fn(double x, double k);
typedef size_t measure_fn(const char *);
static step_fn inc, dec;
static curve_fn scaled;
extern measure_fn measure;
static int inc(int x) { return x + 1; }
static int dec(int x) { return x - 1; }
static double scaled(double x, double k) { return x * k; }
size_t measure(const char *s) { return strlen(s) * 2; }
int main(void)
{
    step_fn *steps[] = {inc, dec, inc};
    curve_fn *curve = scaled;
    int v = 10;
    for (int i = 0; i < 3; i++)
        v = steps[i](v);
    printf("%d %d %g %g %d\n", inc(41), v, scaled(1.5, 3), curve(0.25, 8), (int)measure("abc"));
    return 0;
}
