/* Variable-length arrays: dimensions written as expressions. */
#include <stdio.h>
/* Both dimensions depend on n, so n must come before m in the parameter list. */
static double trace(int n, double m[n][n])
{
    double t = 0;
    for (int i = 0; i < n; i++)
        t += m[i][i];
    return t;
}
static void fill(int n, int k, double a[n][k + 1])
{
    /* Rows hold k + 1 elements, so the inclusive bound on j stays inside them. */
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= k; j++)
            a[i][j] = i * 10 + j;
}
int main(void)
{
    int n = 3;
    double m[n][n];
    double w[2][n + 1];
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            m[i][j] = i == j ? i + 1.5 : 0;
    /* k = 3 matches w's rows of 4, making w[1][3] 13. */
    fill(2, n, w);
    printf("%g %g %g %d\n", trace(n, m), w[1][3], w[0][2], (int)(sizeof m / sizeof m[0]));
    return 0;
}
