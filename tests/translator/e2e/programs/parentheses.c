// The grouping of operands that compilers ask to see in parentheses
// (-Wparentheses, -Wlogical-not-parentheses): the output, compiled with
// -Werror, keeps them, and each grouping keeps its value.
// E2E-N: 3
// E2E-POINTS: 0.3 1.7 -0.4; -1.1 0.1 -2.5; 2.6 0.8 1.3; 0.9 -0.6 0.2; -0.3 -1.4 0.6
// E2E-REFUSED: -m assoc !-j: parentheses.c, line 7: the active parameter v of level is passed by value
static int level(double v)
{
    int n = (int)(v * 2.0 + 4.0);
    return n < 0 ? 0 : n > 7 ? 7 : n;
}

double F(double *x)
{
    double a = x[0], b = x[1], c = x[2], r = 0.0;
    int i = level(a), j = level(b), k = level(c), m;
    if (a < 1. || (b == 0. && c <= a && a < 0.))   // && in ||, on the right
        r += a * b;
    if ((a > 2. && b > 0.) || c < -1.)             // && in ||, on the left
        r += c;
    r += ((i & j) | k) * a;                         // & in |
    r += ((i ^ j) | (k + 1)) * b;                   // ^ and + in |
    r += ((i < j) | (j <= k)) * c;                  // comparisons in |
    r += (i ^ (j & k)) * c;                         // & in ^
    r += ((i != k) ^ (a > b)) * a;                  // comparisons in ^
    r += ((i + 1) & (j - 1)) * a * c;               // + and - in &
    r += ((i >= j) & (k > 3)) * b * c;              // comparisons in &
    r += ((i + j) << 1) * b;                        // + in <<
    r += (64 >> (k - i + 7)) * c;                   // - and + in >>
    if ((i < j) == (k < 4))                         // comparisons in ==
        r += b * b;
    if (i > (j == k))                               // == in >
        r += a * c;
    if ((!i) == j)                                  // ! in ==
        r += c * c;
    if ((m = i - j))                                // assignments as truth values
        r += m * a;
    while ((m = m / 2))
        r += b;
    for (m = k; (m = m / 2);)
        r += c;
    m = 2;
    do
        r += a;
    while ((m = m - 1));
    return r;
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    double a = x[0], b = x[1], c = x[2];
    int i = level(a), j = level(b), k = level(c), m;
    g[0] = g[1] = g[2] = 0.0;
    if (a < 1. || (b == 0. && c <= a && a < 0.)) { g[0] += b; g[1] += a; }
    if ((a > 2. && b > 0.) || c < -1.) g[2] += 1.0;
    g[0] += (i & j) | k;
    g[1] += (i ^ j) | (k + 1);
    g[2] += (i < j) | (j <= k);
    g[2] += i ^ (j & k);
    g[0] += (i != k) ^ (a > b);
    g[0] += ((i + 1) & (j - 1)) * c;
    g[2] += ((i + 1) & (j - 1)) * a;
    g[1] += ((i >= j) & (k > 3)) * c;
    g[2] += ((i >= j) & (k > 3)) * b;
    g[1] += (i + j) << 1;
    g[2] += 64 >> (k - i + 7);
    if ((i < j) == (k < 4)) g[1] += 2.0 * b;
    if (i > (j == k)) { g[0] += c; g[2] += a; }
    if ((!i) == j) g[2] += 2.0 * c;
    if ((m = i - j)) g[0] += m;
    while ((m = m / 2)) g[1] += 1.0;
    for (m = k; (m = m / 2);) g[2] += 1.0;
    g[0] += 2.0;
}
#endif
