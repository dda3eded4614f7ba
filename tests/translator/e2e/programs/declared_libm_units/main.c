// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -0.7 0.4; 0.55 2.5
// E2E-ROAD: mixed-both
// E2E-REFUSED: -m assoc !-j: apply.c, line 1: the active parameter number 1 of f is passed by value
/* Numerical C of the classic kind declares the library functions it calls
   in its own words, old-style and as prototypes, instead of including
   math.h. No unit defines sqrt, exp, fabs or cos: they are the C
   library's on both roads, with the intrinsics' derivative rules (cos
   passed as a function value). erf,
   declared here alike, is defined in own_erf.c: its calls are of that
   definition, derivatives through its body. */
double fabs(), exp();
extern double sqrt(double);
double cos(double);
double erf(double);
double at_once_and_twice(double (*f)(double), double v);

double F(double *x)
{
    return sqrt(x[1] * x[1] + 1.0) * exp(0.5 * x[0]) + fabs(x[1] - x[0]) + erf(x[0] * x[1]) +
        at_once_and_twice(cos, x[1]);
}

#ifdef E2E_ANALYTIC
double sin(double);

void dF(double *x, double *g)
{
    double r = sqrt(x[1] * x[1] + 1.0), e = exp(0.5 * x[0]);
    double s = x[1] > x[0] ? 1.0 : -1.0;
    double u = x[0] * x[1], c = 1.1283791670955126 * (1.0 - u * u);
    g[0] = 0.5 * r * e - s + c * x[1];
    g[1] = x[1] / r * e + s + c * x[0] - sin(x[1]) - 2.0 * sin(2.0 * x[1]);
}
#endif
