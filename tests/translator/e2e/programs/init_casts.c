/* Casts in the initializers of file-level and static variables: float.h's
   DBL_EPSILON, DBL_MAX and FLT_EPSILON, which the C library writes as
   casts, and casts of the program's own, in scalars, lists and structures
   of floating and int members; and constants mixing float and int, whose
   float arithmetic the value keeps. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: both
#include <float.h>

static const double e = DBL_EPSILON;
static const double a[] = {(double)1, DBL_MAX, (double)(float)0.1, (int)2.75};
static float fl[2] = {(float)0.1, FLT_EPSILON};
struct lim {
    double lo;
    int n;
    float f;
};
static const struct lim lims = {(double)-3, (int)4.5, (float)1 / 3};
double big = (double)1e10;
static double mixed = 0.1f + 2;

static double clip(const double *tp)
{
    double t = *tp;
    static const double tiny = (double)DBL_MIN * 4;
    static double third = 0.1f * 3;
    return (t > tiny ? t : tiny) * third;
}

double F(double *x)
{
    double q = x[0] * x[0];
    double s = x[0] * a[0] + (a[1] > 1e300) * x[1] + a[2] * x[0] * x[1] + a[3];
    s = s + e * 1e15 * x[0] + fl[0] * x[1] + fl[1] * 1e6 + lims.lo * x[0] + lims.n + lims.f * x[1];
    return s + big * 1e-10 * x[1] + mixed * x[1] + clip(&q);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a2 = (double)(float)0.1;
    float f0 = (float)0.1, f3 = (float)1 / 3;
    double mixed = 0.1f + 2, third = 0.1f * 3;
    g[0] = 1 + a2 * x[1] + DBL_EPSILON * 1e15 - 3 + 2 * x[0] * third;
    g[1] = 1 + a2 * x[0] + f0 + f3 + 1 + mixed;
}
#endif
