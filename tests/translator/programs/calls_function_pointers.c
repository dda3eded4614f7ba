/* Calls through function pointers: parameters, locals, tables, structure
   members and typedef names, written fp(x) and (*fp)(x). */
#include <stdio.h>

/* Small functions are reached through parameters, locals, an array and structure members, and
   their results feed one another into the two printed totals. */
typedef double (*unary)(double);

struct op { const char *name; double (*fn)(double); };

double dbl(double u) { return 2.0 * u; }
double cube(double u) { return u * u * u; }
double shift(double u) { return u + 0.5; }

/* Simpson's rule: interior points weigh 4 and 2 in turn, so n must be even and positive. It is
   exact for cubics up to rounding: cube over 0 to 2 gives 4. */
double simpson(double (*g)(double), double lo, double hi, int n) {
    double h = (hi - lo) / n, s = g(lo) + (*g)(hi);
    int i;
    for (i = 1; i < n; i++) s += (i % 2 ? 4.0 : 2.0) * g(lo + i * h);
    return s * h / 3.0;
}

double twice(unary f, double u) { return f(f(u)); }

int main(void) {
    double (*fp)(double) = cube;
    double (*table[3])(double) = {dbl, cube, shift};
    struct op ops[2] = {{"dbl", dbl}, {"shift", shift}};
    unary u = shift;
    double x = 1.25, y, z;
    int i;
    y = simpson(cube, 0.0, 2.0, 10) + simpson(fp, 1.0, x, 4);
    z = (*fp)(x) + fp(y / 10.0);
    for (i = 0; i < 3; i++) z = z + table[i](x);
    for (i = 0; i < 2; i++) printf("%s %.10g\n", ops[i].name, ops[i].fn(x));
    /* twice(shift, 1.25) adds 0.5 two times, giving 2.25. */
    y = y + twice(u, x) + twice(dbl, z);
    printf("%.10g %.10g\n", y, z);
    return 0;
}
