/* Initializer lists that leave out inner braces, as C lets them: arrays of
   arrays, arrays of structures with int and floating members, a structure
   holding an array and a structure, a string in an array of characters,
   and C's zero initializer {0} of structures; at file level, as statics
   and as locals, with constants and with values of the inputs. Each
   element must land where C puts it. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: both
#include <string.h>

struct Q {
    int n;
    double w;
};
struct R {
    double v[3];
    struct Q q;
    int tag;
};

double g[2][3] = {1, 2, 3, 4};
struct Q q[2] = {1, 0.5, 2, 0.25};
static struct R r = {1.5, 2.5, 3.5, 7, 0.125, 9};
static struct R r2[2] = {1, 2, 3, 4, 5.5, 6, 7};
struct Q qz = {0};
static struct R rz = {0};
static struct R rz2[2] = {0};
static const char names[2][4] = {"ab", "cd"};

static double table(const double *tp)
{
    double t = *tp;
    static double h[2][2] = {0.5, 0.25, 0.125};
    static struct Q hq[2] = {3, 1.5, 4};
    h[1][1] = h[1][1] + 0.0 * t;
    return h[0][0] * t + h[0][1] + h[1][0] * t + h[1][1] + hq[0].n * hq[0].w * t + hq[1].n + hq[1].w;
}

double F(double *x)
{
    double m[2][3] = {x[0], 2, x[1], 4};
    struct Q lq[2] = {2, x[0], 3, x[1]};
    struct R lr = {x[1], 1, x[0], 5, 0.5};
    struct R lz = {0};
    struct Q lqz[2] = {0};
    double s = 0, t = x[0] * x[1];
    int i, j;
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++)
            s = s + g[i][j] * (i + 1) * x[j % 2] + m[i][j] * (j + 1);
    for (i = 0; i < 2; i++)
        s = s + q[i].n * q[i].w * x[i] + lq[i].n * lq[i].w + r2[i].q.n * r2[i].v[i] + r2[i].q.w * x[1] +
            r2[i].tag + lqz[i].n + lqz[i].w + rz2[i].v[2] + rz2[i].tag;
    for (j = 0; j < 3; j++) s = s + r.v[j] * x[0] * (j + 2) + lr.v[j] * lr.v[j] + lz.v[j] + rz.v[j];
    s = s + r.q.n * r.q.w * x[1] + r.tag + lr.q.n * lr.q.w + lr.tag + lz.q.w + lz.tag + rz.q.w + qz.n + qz.w;
    s = s + (double)strlen(names[1]) + names[0][1] + table(&t);
    return s;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g_)
{
    /* g = {{1,2,3},{4,0,0}}: sum g[i][j](i+1)x[j%2] = (1+3)x0 + 2x1 + 8x0 = 12x0 + 2x1;
       m = {{x0,2,x1},{4,0,0}}: sum m[i][j](j+1) = x0 + 4 + 3x1 + 4;
       q = {1,0.5},{2,0.25}: 0.5x0 + 0.5x1; lq: 2x0 + 3x1;
       r2 = {{1,2,3},{4,5.5},6},{{7,0,0},{0,0},0}: r2[i].q.w x1 = 5.5x1;
       r.v = 1.5,2.5,3.5: x0(1.5*2+2.5*3+3.5*4) = 24.5x0; r.q = {7,0.125}: 0.875x1;
       lr.v = {x1,1,x0}: x1^2 + 1 + x0^2; lr.q = {5, 0.5};
       table(t), t = x0 x1: h = {{0.5,0.25},{0.125,0}}, hq = {3,1.5},{4,0}: (0.5+0.125+4.5) t */
    double c = 0.5 + 0.125 + 4.5;
    g_[0] = 12 + 1 + 0.5 + 2 + 24.5 + 2 * x[0] + c * x[1];
    g_[1] = 2 + 3 + 0.5 + 3 + 5.5 + 0.875 + 2 * x[1] + c * x[0];
}
#endif
