/* Function-pointer types spelled out in C++ casts, the C form and
   static_cast, of a void * and of a function's name, called directly and
   stored in a member and a table, and sizeof of such a type. Each takes
   the form of the translated functions. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: cxx_fnptr_spelled.cpp, line 10: the active parameter v of cube is passed by value
#include <cmath>

static double cube(double v)
{
    return v * v * v;
}

struct Op {
    double (*unary)(double);
};

double F(double *x)
{
    void *p = (void *) cube;
    Op o = {(double (*)(double)) p};
    double (*ops[2])(double) = {static_cast<double (*)(double)>(cube), (double (*)(double)) p};
    double y = static_cast<double (*)(double)>(cube)(x[0]) + ((double (*)(double)) p)(x[1]);
    y += o.unary(x[0] * x[1]) + ops[0](x[1]) + ops[1](x[0]) * (sizeof(double (*)(double)) == sizeof p);
    return y;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1];
    g[0] = 3 * a * a + 3 * a * a * b * b * b + 3 * a * a;
    g[1] = 3 * b * b + 3 * a * a * a * b * b + 3 * b * b;
}
#endif
