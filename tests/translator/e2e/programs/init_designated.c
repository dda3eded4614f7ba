/* Designated initializers, as modern C writes them: members by name, out
   of order and with gaps (the zero of their type), nested designators,
   arrays of structures by index, array elements by index ([3] = 2.0) with
   positional elements continuing after them, the first member of a union;
   at file level, as statics and as locals with values of the inputs. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: both

struct vec3 {
    double x, y, z;
};
struct body {
    int id;
    struct vec3 pos;
    double mass;
    double hist[4];
};
union num {
    double d;
    long bits;
};
struct tagged {
    int kind;
    double val;
    union num u;
};

struct vec3 origin = {.x = 1, .y = 0, .z = 0};
struct vec3 tilted = {.z = 2.5, .x = -1};
static double coef[6] = {[3] = 2.0, 0.5, [1] = 1.5};
struct body bodies[3] = {[2] = {.mass = 3.0, .pos.y = 1.25}, [0].pos = {.z = 0.5}, [0].id = 4, [1].hist[2] = 0.75, 0.25};
static struct tagged tg = {.val = 1.75, .kind = 2, .u = {.d = -0.5}};
static const double grid[2][3] = {[1] = {[2] = 6.0}, [0][1] = 2.0, 3.0};

static double scaled(const double *tp)
{
    double t = *tp;
    static struct vec3 k = {.y = 2.0};
    static struct body b = {.hist = {[1] = 0.5}, .mass = 4.0};
    return k.y * t + b.mass + b.hist[1] * t + k.x + k.z;
}

double F(double *x)
{
    struct vec3 v = {.y = x[1], .x = x[0] * x[0]};
    struct body loc[2] = {[1].pos.x = x[0], [1].mass = 2.0, [0] = {.hist[3] = x[1], .id = 7}};
    double arr[5] = {[4] = x[0], [1] = x[1], 3.0};
    struct tagged lt = {.val = x[1], .u.d = x[0]};
    double s = 0, t = x[0] + x[1];
    int i;
    s = s + origin.x * x[0] + origin.y + origin.z + tilted.x * x[1] + tilted.y + tilted.z * x[0];
    for (i = 0; i < 6; i++) s = s + coef[i] * (i + 1) * x[i % 2];
    for (i = 0; i < 3; i++)
        s = s + bodies[i].id + bodies[i].pos.x + bodies[i].pos.y * x[0] + bodies[i].pos.z * x[1] +
            bodies[i].mass * x[i % 2] + bodies[i].hist[2] * x[1] + bodies[i].hist[3];
    s = s + tg.kind * tg.val * x[0] + tg.u.d * x[1];
    for (i = 0; i < 3; i++) s = s + grid[0][i] * x[0] + grid[1][i] * x[1];
    s = s + v.x * v.y + v.z;
    for (i = 0; i < 2; i++)
        s = s + loc[i].id + loc[i].pos.x * loc[i].mass + loc[i].pos.y + loc[i].hist[3] * x[0] + loc[i].hist[0];
    for (i = 0; i < 5; i++) s = s + arr[i] * (i + 1);
    s = s + lt.kind + lt.val * lt.u.d;
    return s + scaled(&t);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* origin: x0; tilted = {-1, 0, 2.5}: -x1 + 2.5x0;
       coef = {0, 1.5, 0, 2.0, 0.5, 0}: 1.5*2 x1 + 2*4 x1 + 0.5*5 x0 = 11x1 + 2.5x0;
       bodies[0] = {4, {0,0,0.5}, 0, {0}}: 0.5x1; bodies[1] = {0,{0},0,{0,0,0.75,0.25}}: 0.75x1;
       bodies[2] = {0, {0,1.25,0}, 3.0}: 1.25x0 + 3x0;
       tg = {2, 1.75, {-0.5}}: 3.5x0 - 0.5x1; grid = {{0,2,3},{0,0,6}}: 5x0 + 6x1;
       v = {x0^2, x1}: x0^2 x1; loc[0] = {7, .hist[3] = x1}: x1 x0; loc[1].pos.x = x0, mass 2: 2x0;
       arr = {0, x1, 3, 0, x0}: 2x1 + 5x0; lt: x1 x0;
       scaled(t) = 2t + 4 + 0.5t */
    g[0] = 1 + 2.5 + 2.5 + 1.25 + 3 + 3.5 + 5 + 2 * x[0] * x[1] + x[1] + 2 + 5 + x[1] + 2.5;
    g[1] = -1 + 11 + 0.5 + 0.75 - 0.5 + 6 + x[0] * x[0] + x[0] + 2 + x[0] + 2.5;
}
#endif
