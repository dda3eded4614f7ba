// File-level consts keep C++'s linkage: each unit's own k and m stay in
// their unit, while e (declared extern first) and pk (a pointer to const,
// not const itself) are shared with the other unit.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: a.cpp, line 11: the active parameter x of fa is passed by value
extern const double e;
const double e = 2.0;
const double k = 3.0, m = 0.5;
const double *pk = &k;
double fa(double x) { return k * x + m + e; }
double fb(double x);

double F(double *v) { return fa(v[0]) + fb(v[1]); }

#ifdef E2E_ANALYTIC
void dF(double *, double *g)
{
    g[0] = 3;
    g[1] = 4;
}
#endif
