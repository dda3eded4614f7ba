/* Pointers given nothing but the data of tables under INACTIVE_VARIABLES
   stay pointers to plain values, as the tables do: from the table plus an
   offset, from &tab[i], from the table itself, from a row of a table of two
   dimensions, from another such pointer and from a choice between two of
   them, stepped, assigned after its declaration, a loop's pointer, and the
   table cast to a pointer to an inactive type name. A structure member or
   parameter that points to plain values is declared with an inactive type
   name (INACTIVE_TYPES) and may be given them too, in an initializer list
   at file level and in a function. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INIT: [INACTIVE_VARIABLES]
// E2E-INIT: tab
// E2E-INIT: nodes
// E2E-INIT: [INACTIVE_TYPES]
// E2E-INIT: coef_t
typedef double coef_t;
static const double tab[3] = {2.0, 3.0, 5.0};
static const double nodes[2][2] = {{0.5, -1.0}, {4.0, 0.25}};
struct rule {
    int n;
    const coef_t *w;
};
static const struct rule rules[1] = {{2, tab + 1}};

static double dot(const coef_t *w, const double *v, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; i++) s += w[i] * v[i];
    return s;
}

double F(double *x)
{
    int i = 1;
    const double *p = tab + i;
    const double *q = &tab[0];
    const double *r = tab;
    const double *row = nodes[i];
    const double *s = p;
    const double *c = i > 0 ? tab : tab + 2;
    struct rule local = {2, nodes[0]};
    const double *t;
    t = tab + 1;
    s++;
    double a = x[0] * p[0] + x[1] * q[2] + r[1] * x[0] * x[1] + row[1] * x[1] + s[0] * x[0] + c[0] * x[1];
    for (const double *e = tab; e < tab + 3; e++) a += *e * x[0];
    a += t[1] * x[1] + ((const coef_t *)tab)[2] * x[0];
    return a + dot(local.w, x, local.n) + dot(rules[0].w, x, rules[0].n) + dot(p, x, 1);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* 3 x0 + 5 x1 + 3 x0 x1 + 0.25 x1 + 5 x0 + 2 x1, then (0.5 x0 - x1),
       10 x0 and 5 x1 of the loop and t, 5 x0 of the cast, (3 x0 + 5 x1)
       and 3 x0 */
    g[0] = 3.0 + 3.0 * x[1] + 5.0 + 0.5 + 10.0 + 5.0 + 3.0 + 3.0;
    g[1] = 5.0 + 3.0 * x[0] + 0.25 + 2.0 + 5.0 - 1.0 + 5.0;
}
#endif
