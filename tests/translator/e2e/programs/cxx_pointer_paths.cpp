// -p in C++ on every path: a variable declared ahead of a switch's first
// case, one a later case jumps into, one a forward goto jumps over, one a
// backward goto passes again, a return whose value reads a released
// variable, and an array with a constant initializer list. New objects
// have NaN derivatives (storage not cleared).
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.2 -0.4; 2.6 0.9
// E2E-OPTS: -p
// E2E-CFLAGS: -DE2E_HOOKS_FRESH
// E2E-REFUSED: -m assoc !-j: cxx_pointer_paths.cpp, line 14: the active parameter s of Acc is passed by value

class Acc {
public:
    Acc(double s) : s_(s) {}
    int over(double lim)
    {
        double t = s_ * 2.0;
        return t > lim;
    }
    double s_;
};

double F(double *x)
{
    double s = x[0] * x[1];
    int k = static_cast<int>(x[0] * 2.0);
    int i = 0;
    switch (k) {
        double h;
    case 0:
        h = x[1] * 3.0;
        s += h;
        break;
    case 2:;
        double u;
        u = s * x[0];
        s = u;
        break;
    default:
        h = s;
        s = h * h;
        break;
    }
    if (k > 4)
        goto done;
    double v;
    v = s + x[1];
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
    Acc a(s);
    double c[3] = {1.0, 2.0, 3.0};
    return s + a.over(1e6) + c[1] * x[0];
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    for (int d = 0; d < 2; d++) {
        double d0 = d == 0, d1 = d == 1;
        double s = x[0] * x[1], ds = d0 * x[1] + x[0] * d1;
        int k = static_cast<int>(x[0] * 2.0);
        if (k == 0) {
            s += x[1] * 3.0;
            ds += 3.0 * d1;
        } else if (k == 2) {
            ds = ds * x[0] + s * d0;
            s = s * x[0];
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
        g[d] = ds + 2.0 * d0;
    }
}
#endif
