/* Under -p every active object has its derivative object made and released
   once: arrays (local, static local, file-level, of two dimensions, of a
   typedef name), a file-level variable declared extern before its
   definition (one object), a goto out of nested scopes (their variables
   released before the jump), and an unnamed parameter (no call). The
   harness's -p hooks check every pair and zero or spoil the derivatives
   of what they make or release. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-OPTS: -p
// E2E-REFUSED: -m assoc !-j: pointer_objects.c, line 19: the active parameter w of weigh is passed by value

typedef double pair[2];
extern double scale;
double scale = 1.5;
static double hist[2];
double grid[2][3];

static double weigh(double w, double)
{
    return 2.0 * w;
}

static double running(double v)
{
    static double seen[2];
    seen[0] = seen[0] + v;
    seen[1] = v;
    return seen[1];
}

static double search(double a, double b)
{
    double r = 0.0;
    int i;
    for (i = 0; i < 4; i++) {
        double t = a * i;
        {
            double u[2];
            u[0] = t + b;
            u[1] = t * b;
            if (i == 2) {
                r = u[0] + u[1];
                goto done;
            }
        }
    }
done:
    return r;
}

double F(double *x)
{
    pair p;
    double acc[3];
    int i, j;
    p[0] = x[0] * scale;
    p[1] = x[1];
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++)
            grid[i][j] = p[i] * (j + 1);
    acc[0] = grid[0][2] + grid[1][1];
    acc[1] = weigh(acc[0], 3.0);
    hist[0] = acc[1] * x[1];
    acc[2] = running(hist[0]);
    return acc[2] + search(x[0], x[1]);
}

#ifdef E2E_ANALYTIC
/* grid[0][2] = 3 p0 = 4.5 x0, grid[1][1] = 2 x1; acc1 = 2 acc0;
   hist0 = acc1 x1; search = 2 a + b + 2 a b. */
void dF(double *x, double *g)
{
    double acc0 = 4.5 * x[0] + 2.0 * x[1];
    g[0] = 2.0 * 4.5 * x[1] + 2.0 + 2.0 * x[1];
    g[1] = 2.0 * (acc0 + 2.0 * x[1]) + 1.0 + 2.0 * x[0];
}
#endif
