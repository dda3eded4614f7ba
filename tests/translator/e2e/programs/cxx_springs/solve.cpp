// Gaussian elimination with partial pivoting on a copy of the system.
#include <cmath>
#include "springs.h"

Vec3 solve(const Mat3 &a, const Vec3 &b)
{
    double m[kOrder][kOrder], r[kOrder];
    for (int i = 0; i < kOrder; i++) {
        for (int j = 0; j < kOrder; j++)
            m[i][j] = a.at(i, j);
        r[i] = b.at(i);
    }
    for (int c = 0; c < kOrder; c++) {
        // The largest remaining entry of column c becomes the pivot, so no factor f below exceeds
        // 1 in size.
        int p = c;
        for (int i = c + 1; i < kOrder; i++)
            if (fabs(m[i][c]) > fabs(m[p][c]))
                p = i;
        if (p != c) {
            for (int j = 0; j < kOrder; j++) {
                double t = m[c][j];
                m[c][j] = m[p][j];
                m[p][j] = t;
            }
            // The right-hand side moves with its row; columns stay put, so x needs no reordering.
            double t = r[c];
            r[c] = r[p];
            r[p] = t;
        }
        for (int i = c + 1; i < kOrder; i++) {
            // Taken before the inner loop, whose first pass clears m[i][c]. A singular matrix
            // would bring a zero pivot here or below.
            double f = m[i][c] / m[c][c];
            for (int j = c; j < kOrder; j++)
                m[i][j] -= f * m[c][j];
            r[i] -= f * r[c];
        }
    }
    Vec3 x(0.0, 0.0, 0.0);
    // Runs upwards because row i needs the entries of x after i.
    for (int i = kOrder - 1; i >= 0; i--) {
        double s = r[i];
        for (int j = i + 1; j < kOrder; j++)
            s -= m[i][j] * x.at(j);
        x.set(i, s / m[i][i]);
    }
    return x;
}
