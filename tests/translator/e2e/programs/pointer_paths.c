// Pointer derivatives (-p) on every path: a variable declared ahead of a
// switch's first case, one declared after a case that a later case jumps
// into, one a forward goto jumps over, one a backward goto passes again,
// returns whose value reads variables released before them, and arrays
// with constant initializers. The hooks make new objects with NaN
// derivatives (storage not cleared), so a value written before the
// object's creation or read after its release shows in the results; a
// creation twice or a release without creation fails the run.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.2 -0.4; 1.4 0.8; 2.6 0.9
// E2E-OPTS: -p
// E2E-CFLAGS: -DE2E_HOOKS_FRESH

static double sqp(const double *a) { return *a * *a; }

// The comparison reads a temporary and t, both released before the return.
static int big(double *x)
{
    double t = x[0] + 1.0;
    return sqp(&t) > 5.0;
}

static double *pick(double *x)
{
    double t = x[0];
    return t > 1.3 ? x + 1 : x;
}

double F(double *x)
{
    double s = x[0] * x[1];
    int k = (int)(x[0] * 2.0);
    int i = 0;
    switch (k) {
        double h;
    case 0:
        h = x[1] * 3.0;
        s += h;
        break;
    case 2:;
        double u = s * x[0];
        s = u;
        /* fall through */
    case 3:
        u = x[1];
        s += u;
        break;
    default:
        h = s;
        s = h * h;
        break;
    }
    if (k > 4)
        goto done;
    double v = s + x[1];
    s = v * 0.5;
    {
    again:;
        double w = s * x[0];
        s = w + x[1];
        i++;
        if (i < 3)
            goto again;
    }
done:
    s += big(x) + *pick(x);
    {
        double a[3] = {1.0, 2.0, 3.0};
        double m[2][2] = {{x[0]}, {0.5}};
        double b[4] = {0};
        b[2] = x[1];
        s += a[1] * x[0] + m[0][0] * a[2] + m[1][0] + m[0][1] + b[2] * b[3] + b[2];
    }
    return s;
}

#ifdef E2E_ANALYTIC
// Forward derivatives by hand, direction d at a time.
void dF(double *x, double *g)
{
    for (int d = 0; d < 2; d++) {
        double d0 = d == 0, d1 = d == 1;
        double s = x[0] * x[1], ds = d0 * x[1] + x[0] * d1;
        int k = (int)(x[0] * 2.0);
        if (k == 0) {
            s += x[1] * 3.0;
            ds += 3.0 * d1;
        } else if (k == 2 || k == 3) {
            if (k == 2) {
                ds = ds * x[0] + s * d0;
                s = s * x[0];
            }
            s += x[1];
            ds += d1;
        } else {
            ds = 2.0 * s * ds;
            s = s * s;
        }
        if (k <= 4) {
            ds = 0.5 * (ds + d1);
            s = 0.5 * (s + x[1]);
            for (int i = 0; i < 3; i++) {
                ds = ds * x[0] + s * d0 + d1;
                s = s * x[0] + x[1];
            }
        }
        ds += x[0] > 1.3 ? d1 : d0;
        ds += 2.0 * d0 + 3.0 * d0 + d1;
        g[d] = ds;
    }
}
#endif
