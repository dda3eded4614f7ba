/* User names equal to the names tavo invents: temporaries (var_N), the
   partials of intrinsic calls (adji_N), the result parameter of a converted
   function (var_ret), the labels that make a loop's continue run its tail
   (cont_N) and the module's accumulator of long sums (gvec_tmp). Each
   generated name takes the next free number or a suffix instead of
   capturing, shadowing or redeclaring the user's:
     var_0     global read in F after calls; parameter of scaled
     var_1     local of F; enumerator read in scaled
     var_2     typedef of a declaration in a block of F
     adji_0    global read in F, which calls sin
     adji_1    parameter of scaled, which calls atan2
     var_ret   function called from F
     cont_0    label in a loop whose continue needs a label of its own
     gvec_tmp  global read in a sum of more than four products */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-REFUSED: -m assoc !-j: names.c, line 27: the active parameter v of var_ret is passed by value
#include <math.h>

typedef double var_2;
enum { var_1 = 2 };

double var_0 = 3.0;
double adji_0 = 0.5;
double gvec_tmp = 1.5;

static double var_ret(double v)
{
    return v * var_0;
}

static double bound(double v)
{
    return v * 0.0 + 3.5;
}

/* 2 atan2(a, b) + 3.5 */
static var_2 scaled(var_2 var_0, double adji_1)
{
    return atan2(var_0, adji_1) * var_1 + bound(var_0);
}

double F(double *x)
{
    double var_1 = x[0] * x[1];
    double s = sin(x[0]) * adji_0 + var_ret(x[1]) + bound(var_1) * var_0;
    double t = x[0] * x[1] + x[0] * var_1 + x[1] * gvec_tmp + s * x[0] + var_1 * s;
    int k = 0;
    while (bound(x[1]) > k) {       /* k = 1 .. 4: s += 3 x0 + 2 x1 + 3 */
        var_2 w = x[0];
        k++;
        if (k == 2)
            continue;
        s = s + w;
        if (k == 3)
            goto cont_0;
        s = s + x[1];
    cont_0:
        s = s + 1.0;
    }
    return s + t + scaled(x[0], x[1] + 2.0);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double v1 = x[0] * x[1];
    double s0 = 0.5 * sin(x[0]) + 3.0 * x[1] + 10.5;
    double ds0 = 0.5 * cos(x[0]);
    double a = x[0], b = x[1] + 2.0, r = a * a + b * b;
    g[0] = ds0 + 3.0 + x[1] + (v1 + x[0] * x[1]) + s0 + x[0] * ds0 + x[1] * s0 + v1 * ds0 +
           2.0 * b / r;
    g[1] = 5.0 + x[0] + x[0] * x[0] + 1.5 + 3.0 * x[0] + x[0] * s0 + 3.0 * v1 - 2.0 * a / r;
}
#endif
