/* Library functions used as function values: pointers to functions with a
   floating result take the procedure form, so an intrinsic stored in one
   or passed to a function-pointer parameter is passed as a function of the
   unit that calls it with its derivative: a local pointer initialized and
   assigned (with and without &), a file-level pointer, a table, and a
   parameter, for functions of one and of two arguments. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: function_values.c, line 12: the active parameter number 1 of outer is passed by value
#include <math.h>

static double (*outer)(double) = cos;
static double (*table[2])(double) = {sin, &cos};

static double apply(double (*f)(double), double v)
{
    return f(v);
}

static double combine(double (*f)(double, double), double a, double b)
{
    return f(a, b);
}

double F(double *x)
{
    double (*fp)(double) = sin;
    double y = fp(x[0]) + apply(cos, x[1]);
    fp = &sqrt;
    y += fp(x[1] * x[1] + 1.0) + combine(pow, x[1] * x[1] + 1.0, x[0]);
    y += outer(x[0]) * table[0](x[1]) + apply(table[1], x[0] * x[1]);
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], q = b * b + 1.0, p = pow(q, a);
    g[0] = cos(a) + p * log(q) - sin(a) * sin(b) - sin(a * b) * b;
    g[1] = -sin(b) + b / sqrt(q) + a * p / q * 2.0 * b + cos(a) * cos(b) - sin(a * b) * a;
}
#endif
