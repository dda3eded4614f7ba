// Declarations after statements (C99) under -p: each variable is created
// right after its declaration, where it is in scope, and an exit before a
// declaration releases nothing of it. The harness's -p hooks take their
// argument's address, so a call above its variable's declaration does not
// compile.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; 1.2 -0.4; 20 10
// E2E-OPTS: -p
#include <math.h>

double F(double *v)
{
    double a = v[0] * v[1];
    if (a > 100)
        return a;
    a = a + 1.0;
    double b = a * v[0];
    for (int i = 0; i < 2; i++) {
        if (b > 1e9)
            break;
        double t = sin(b);
        b = b + t;
    }
    return b;
}

#ifdef E2E_ANALYTIC
// Forward derivatives by hand, direction k at a time.
void dF(double *v, double *g)
{
    for (int k = 0; k < 2; k++) {
        double a = v[0] * v[1], da = k == 0 ? v[1] : v[0];
        if (a > 100) {
            g[k] = da;
            continue;
        }
        a = a + 1.0;
        double b = a * v[0], db = da * v[0] + (k == 0 ? a : 0);
        for (int i = 0; i < 2; i++) {
            if (b > 1e9)
                break;
            db = db + cos(b) * db;
            b = b + sin(b);
        }
        g[k] = db;
    }
}
#endif
