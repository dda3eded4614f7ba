/* The main unit: reads the tables that tables.c defines. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 0.9
// E2E-ROAD: both
// E2E-INCLUDE: inc
#include "tables.h"

double F(double *x)
{
    double s = 0;
    int i, j;
    for (i = 0; i < 2; i++)
        for (j = 0; j < 3; j++) s = s + rows[i][j] * x[(i + j) % 2] * (j + 1);
    for (i = 0; i < 2; i++) s = s + coefs[i].scale * x[i] + coefs[i].shift + coefs[i].n;
    return s * x[0] + hidden_sum();
}

#ifdef E2E_ANALYTIC
/* rows = {{0.5,1.5,2.5},{3.5,0,0}}: u = 0.5x0 + 3x1 + 7.5x0 + 3.5x1 = 8x0 + 6.5x1;
   coefs = {0,0.25,0},{0,2,-1}: 0.25x0 + 2x1 - 1; hidden = {1,0.5,2},{0,0,0}: 0.5;
   F = (8.25x0 + 8.5x1 - 1) x0 + 0.5 */
void dF(double *x, double *g)
{
    g[0] = 2 * 8.25 * x[0] + 8.5 * x[1] - 1;
    g[1] = 8.5 * x[0];
}
#endif
