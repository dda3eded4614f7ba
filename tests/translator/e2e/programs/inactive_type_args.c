/* An active value passed to a parameter of an inactive type name (the
   program's InactiveDouble and InactiveFloat, a typedef under
   INACTIVE_TYPES) goes as its value, rounded to float for InactiveFloat,
   and its derivative ends there: directly, through a pointer to such a
   function, and by a function given one. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INIT: [INACTIVE_TYPES]
// E2E-INIT: real_t
// E2E-REFUSED: -m assoc !-j: inactive_type_args.c, line 16: the active parameter w of third is passed by value
// E2E-NO-CD
typedef double real_t;
typedef double InactiveDouble;
typedef float InactiveFloat;
static double half(InactiveDouble v) { return v * 0.5; }
static double third(real_t v, double w) { return v / 3.0 + w; }
static double rounded(InactiveFloat v) { return v; }
static double apply(double (*f)(InactiveDouble), const double *v) { return f(*v) + *v; }

double F(double *x)
{
    double y = x[0] * x[1];
    double (*g)(InactiveDouble) = half;
    return half(y) + third(y, x[0]) + rounded(y + 0.1) + half(3) + g(x[1]) + apply(half, &y);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* only w of third and the y apply adds carry derivatives */
    g[0] = 1.0 + x[1];
    g[1] = x[0];
}
#endif
