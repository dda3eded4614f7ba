/* Structs with double members and pointers to doubles. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: structs.c, line 12: the active parameter f of scale is passed by value

struct point {
    double x;
    double y;
    int tag;
};

static void scale(double *p, double f)
{
    *p = *p * f;
}

double F(double *x)
{
    struct point pt;
    struct point *pp = &pt;
    double *q;
    pt.x = x[0];
    pt.y = x[1];
    pt.tag = 3;
    scale(&pt.x, pt.y);
    q = &pp->y;
    *q = *q + pp->x * pt.tag;
    return pt.x + pt.y * 2.0;
}

#ifdef E2E_ANALYTIC
/* px = x0 x1; py = x1 + 3 x0 x1; F = px + 2 py = 7 x0 x1 + 2 x1 */
void dF(double *x, double *g)
{
    g[0] = 7 * x[1];
    g[1] = 7 * x[0] + 2;
}
#endif
