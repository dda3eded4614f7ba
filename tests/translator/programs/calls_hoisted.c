/* Calls of translated functions wherever a value is used: in operands,
   as arguments of other calls, with int arguments for double parameters,
   with their value unused, in conditions and in loop headers. */
#include <stdio.h>

static int count = 0;

double sq1(double u) { count++; return u * u + 1.0; }
double mix(double u, double v) { return u * 2.0 - v; }
double scale(double u, int k) { return u * k; }
int sign(double u) { return u < 0.0 ? -1 : 1; }
void bump(double *acc, double u) { *acc = *acc + u; }
double none(void) { return 0.25; }

int main(void) {
    double x = 1.5, y, z, w = 0.0;
    int i = 3, k;
    y = sq1(x);
    z = sq1(x) * 2.0 + sq1(y);
    w = mix(sq1(x), x * 3.0);
    y = sq1(i);                    /* int argument, double parameter */
    z = mix(i, sign(x - 4.0));     /* both promoted */
    sq1(z);                        /* value unused */
    k = sign(mix(x, y));
    bump(&w, sq1(x) / 4.0);
    if (sq1(x) > 3.0) w = w + none();
    for (i = 0; sq1(i) < 20.0; i++) w = w + scale(x, i);
    while (mix(w, 1.0) > 100.0) w = w / 2.0;
    z = (y = sq1(x), y + 1.0);
    x = x + sq1(sq1(x) - 3.0);
    printf("%.10g %.10g %.10g %.10g %d %d %d\n", x, y, z, w, i, k, count);
    return 0;
}
