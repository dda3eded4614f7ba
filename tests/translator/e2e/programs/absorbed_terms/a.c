/* Adds a large term and takes it away again in one expression: in the
   original's rounding the term swallows the small ones, v[0] among them,
   whose derivative still counts, as in the expression written. */
#include <math.h>

double spread(const double v[], int m)
{
    double s = 0.0;
    int i;
    for (i = 0; i < m; i++)
        s = s * 0.5 + v[i];
    double b = pow(s * s + 0.1, 2.5);
    return s + 0.5 * b + v[0] - 0.5 * b - 0.5 * s;
}
