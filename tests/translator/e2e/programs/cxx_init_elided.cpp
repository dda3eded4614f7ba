// Initializer lists that leave out inner braces, in C++: arrays of arrays,
// arrays of structures with int and floating members, a structure holding
// an array and a structure, rows left short; at file level, as statics and
// as locals, with constants and with values of the inputs (and an array of
// structures without a list, whose extent is no initializer). Each element
// must land where C++ puts it, and the active type's initializer, in
// braces itself, must not take a whole inner aggregate's place.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: both

struct Q {
    int n;
    double w;
};
struct R {
    double v[3];
    Q q;
    int tag;
};

double g[2][3] = {1, 2, 3, 4, 5, 6};
Q q[2] = {1, 0.5, 2, 0.25};
static R r = {1.5, 2.5, 3.5, 7, 0.125, 9};
static R r2[2] = {1, 2, 3, 4, 5.5, 6, 7, 8, 9, 10, 0.5, 11};
static double partial[3][2] = {1, 2, 3};
static Q none[2];

static double table(const double *tp)
{
    double t = *tp;
    static double h[2][2] = {0.5, 0.25, 0.125, 0};
    static Q hq[2] = {3, 1.5, 4, 0.5};
    h[1][1] = h[1][1] + 0.0 * t;
    return h[0][0] * t + h[0][1] + h[1][0] * t + h[1][1] + hq[0].n * hq[0].w * t + hq[1].n + hq[1].w;
}

double F(double *x)
{
    double m[2][3] = {x[0], 2, x[1], 4, 5, 6};
    double c[2][2] = {1, 2, 3, 4};
    Q lq[2] = {2, x[0], 3, x[1]};
    Q lc[2] = {2, 0.5, 3, 0.25};
    R lr = {x[1], 1, x[0], 5, 0.5, 2};
    double s = 0, t = x[0] * x[1];
    int i, j;
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++) s = s + g[i][j] * (i + 1) * x[j % 2] + m[i][j] * (j + 1);
    for (i = 0; i < 2; i++)
        s = s + q[i].n * q[i].w * x[i] + lq[i].n * lq[i].w + lc[i].n * lc[i].w * x[i] +
            r2[i].q.n * r2[i].v[i] + r2[i].q.w * x[1] + r2[i].tag + c[i][1 - i] * x[i];
    for (j = 0; j < 3; j++)
        s = s + r.v[j] * x[0] * (j + 2) + lr.v[j] * lr.v[j] + partial[j][1] * x[1] + partial[j][0];
    s = s + r.q.n * r.q.w * x[1] + r.tag + lr.q.n * lr.q.w + lr.tag + none[1].w * x[0] + none[0].n;
    return s + table(&t);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g_)
{
    /* g = {{1,2,3},{4,5,6}}: 24 x0 + 12 x1; m = {{x0,2,x1},{4,5,6}}: x0 + 3 x1;
       q: 0.5 x0 + 0.5 x1; lq = {2,x0},{3,x1}: 2 x0 + 3 x1; lc: x0 + 0.75 x1;
       r2[i].q.w = 5.5, 0.5: 6 x1; c = {{1,2},{3,4}}: 2 x0 + 3 x1;
       r.v = 1.5,2.5,3.5: 24.5 x0; lr.v = {x1,1,x0}: x1^2 + x0^2;
       partial = {{1,2},{3,0},{0,0}}: 2 x1; r.q = {7,0.125}: 0.875 x1;
       table(t), t = x0 x1: (0.5 + 0.125 + 3 * 1.5) t */
    double c = 0.5 + 0.125 + 4.5;
    g_[0] = 24 + 1 + 0.5 + 2 + 1 + 2 + 24.5 + 2 * x[0] + c * x[1];
    g_[1] = 12 + 3 + 0.5 + 3 + 0.75 + 6 + 3 + 2 * x[1] + 2 + 0.875 + c * x[0];
}
#endif
