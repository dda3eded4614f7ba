/* Macros of the user's file, which the output defines again, named as the
   names tavo makes up: temporaries (var_N), partials (adji_N), the result
   parameter (var_ret), the wrapper of a library function used as a value
   (sin_value). Each generated name moves aside, so that no macro turns it
   into the user's tmp. */
// E2E-N: 2
// E2E-POINTS: 0.5 1.5; -1.25 2.0
// E2E-REFUSED: -m assoc !-j: macro_names.c, line 18: the active parameter v of sq is passed by value
#include <math.h>
#define var_0 tmp
#define var_1 tmp
#define adji_0 tmp
#define var_ret tmp
#define sin_value(a) tmp

double tmp = 4.0;

static double sq(double v)
{
    return v * v;
}

double F(double *x)
{
    double (*f)(double) = sin;
    double y = sin(x[0] * x[1]) * tmp + x[0];
    return sq(y) + f(x[1]) * sq(x[0]);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double y = sin(x[0] * x[1]) * 4.0 + x[0];
    double c = cos(x[0] * x[1]) * 4.0;
    g[0] = 2.0 * y * (c * x[1] + 1.0) + sin(x[1]) * 2.0 * x[0];
    g[1] = 2.0 * y * c * x[0] + cos(x[1]) * x[0] * x[0];
}
#endif
