/* Parameters declared with a typedef name of a function type with a
   floating result (fn_t f, fn_t *f), in prototypes before the definitions
   and in a prototype with no definition in the unit: they hold functions,
   so the prototypes keep the typedef name, as the definitions do, and a
   null function passed to one stays a null pointer. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: function_typedef_params.c, line 11: the active parameter number 1 of fn_t is passed by value
#include <stddef.h>

typedef double fn_t(double, void *);

double solve(fn_t f, double a, void *p);
double solve_ptr(fn_t *f, double a, void *p);
double unused_elsewhere(fn_t, double);

static double cube(double v, void *p)
{
    return v * v * v * *(double *) p;
}

double F(double *x)
{
    double s = x[1];
    return solve(cube, x[0], &s) + solve_ptr(cube, x[1], &s) + solve_ptr(NULL, x[0], &s);
}

double solve(fn_t f, double a, void *p)
{
    return f(a, p) + a;
}

double solve_ptr(fn_t *f, double a, void *p)
{
    return f ? f(a, p) : 2.0 * a;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    g[0] = 3.0 * a * a * b + 1.0 + 2.0;
    g[1] = a * a * a + 4.0 * b * b * b;
}
#endif
