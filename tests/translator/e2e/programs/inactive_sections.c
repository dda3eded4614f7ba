/* A file-level variable under INACTIVE_VARIABLES and a typedef name under
   INACTIVE_TYPES keep their plain types, and so does the program's own
   InactiveDouble: each is a constant of the differentiated function. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INIT: [INACTIVE_VARIABLES]
// E2E-INIT: scale
// E2E-INIT: weights
// E2E-INIT: [INACTIVE_TYPES]
// E2E-INIT: real_t
typedef double real_t;
typedef double InactiveDouble;
double scale = 2.0;
double weights[2] = {0.5, -1.5};
static real_t offset(void) { real_t k = 3.0; return k; }

double F(double *x)
{
    InactiveDouble c = 0.25;
    real_t k = offset();
    double seen;
    scale = 2.0;
    seen = x[0];
    return scale * k * x[0] * x[1] + c + weights[0] * x[0] + weights[1] * x[1] + seen * 0.0;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 6.0 * x[1] + 0.5;
    g[1] = 6.0 * x[0] - 1.5;
}
#endif
