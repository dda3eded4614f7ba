// Two units, each with a file-level const of the same name, a double and
// a const pointer to double: under C++ each has its own, and the translated
// units must link.
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-REFUSED: -m assoc !-j: a.cpp, line 9: the active parameter x of fa is passed by value
const double k = 3.0;
double *const q = nullptr;
double fa(double x) { return q == nullptr ? k * x : *q; }
double fb(double x);

double F(double *v) { return fa(v[0]) + fb(v[1]); }

#ifdef E2E_ANALYTIC
void dF(double *, double *g)
{
    g[0] = 3;
    g[1] = 4;
}
#endif
