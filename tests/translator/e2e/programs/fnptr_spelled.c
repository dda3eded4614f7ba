/* Function-pointer types spelled out rather than named by a typedef: a
   call through a cast of a void * and of a function's name, and pointers
   declared with such types (a local, a parameter, a structure member, a
   table, a file-level pointer, one taking another) assigned from casts,
   as an expression evaluator keeps its functions, and sizeof of such a
   type. Each takes the form of the translated functions; grad_max is
   above 1, where a wrong form reads the wrong arguments. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: fnptr_spelled.c, line 14: the active parameter v of cube is passed by value
#include <math.h>
#include <stddef.h>

static double cube(double v)
{
    return v * v * v;
}

static double scaled(double v, int k)
{
    return k * v;
}

static double (*file_fn)(double) = (double (*)(double)) cube;

static double apply(double (*g)(double), double v)
{
    return g(v);
}

static double (*applier)(double (*)(double), double) = (double (*)(double (*)(double), double)) apply;

struct op {
    double (*unary)(double);
    double (*binary)(double, double);
};

double F(double *x)
{
    void *p = (void *) cube, *p2 = (void *) applier;
    void *table[2] = {(void *) sin, (void *) scaled};
    double (*f)(double) = (double (*)(double)) p;
    double (*ops[2])(double) = {(double (*)(double)) exp, NULL};
    struct op o = {(double (*)(double)) table[0], (double (*)(double, double)) pow};
    double y = ((double (*)(double)) p)(x[0]) + ((double (*)(double)) cube)(x[1]);
    y += ((double (*)(double, int)) table[1])(x[0], 3);
    ops[1] = (double (*)(double)) p;
    y += f(x[1]) + ops[0](x[0]) + ops[1](x[0] * x[1]);
    y += o.unary(x[1]) + o.binary(x[1], 2.0) + file_fn(x[0]);
    y += apply((double (*)(double)) p, x[1]) * (sizeof(double (*)(double)) == sizeof(void (*)(void)));
    y += ((double (*)(double)) sqrt)(x[0] * x[0] + 1.0);
    y += ((double (*)(double (*)(double), double)) p2)((double (*)(double)) cube, x[0]) + applier(sin, x[1]);
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    g[0] = 3 * a * a + 3.0 + exp(a) + 3 * a * a * b * b * b + 3 * a * a + a / sqrt(a * a + 1.0) + 3 * a * a;
    g[1] = 3 * b * b + 3 * b * b + 3 * a * a * a * b * b + cos(b) + 2 * b + 3 * b * b + cos(b);
}
#endif
