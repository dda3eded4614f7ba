// Doolittle's elimination with the largest pivot of each column, the two
// triangular solves and the determinant.
#include <cmath>
#include <cstdlib>

#include "lu.h"

Work::Work(int n) : n_(n)
{
    w_ = (double *)calloc(n * n, sizeof(double));
}

Work::~Work()
{
    free(w_);
}

// Factors a row-permuted copy of a in place: U on and above the diagonal, the multipliers of L
// below it, its unit diagonal implied.
LU::LU(const double *a, int n) : n_(n), sign_(1)
{
    lu_ = (double *)calloc(n * n, sizeof(double));
    piv_ = (int *)calloc(n, sizeof(int));
    for (int i = 0; i < n * n; i++)
        lu_[i] = a[i];
    for (int i = 0; i < n; i++)
        piv_[i] = i;
    for (int k = 0; k < n; k++) {
        int p = k;
        double big = fabs(lu_[k * n + k]);
        for (int i = k + 1; i < n; i++)
            if (fabs(lu_[i * n + k]) > big) {
                big = fabs(lu_[i * n + k]);
                p = i;
            }
        if (p != k) {
            // Whole rows move, including multipliers already stored left of column k, so L stays
            // in step with piv_.
            for (int j = 0; j < n; j++) {
                double t = lu_[k * n + j];
                lu_[k * n + j] = lu_[p * n + j];
                lu_[p * n + j] = t;
            }
            int t = piv_[k];
            piv_[k] = piv_[p];
            piv_[p] = t;
            sign_ = -sign_;
        }
        for (int i = k + 1; i < n; i++) {
            double m = lu_[i * n + k] / lu_[k * n + k];
            // The multiplier takes the slot of the entry it eliminates, which is why the update
            // starts at k + 1.
            lu_[i * n + k] = m;
            for (int j = k + 1; j < n; j++)
                lu_[i * n + j] -= m * lu_[k * n + j];
        }
    }
}

LU::~LU()
{
    free(piv_);
    free(lu_);
}

void LU::solve(const double *b, double *x) const
{
    for (int i = 0; i < n_; i++) {
        // piv_[i] is the original row now in place i, so b is permuted as it is read. x must not
        // overlap b, whose later entries are still needed.
        double s = b[piv_[i]];
        for (int j = 0; j < i; j++)
            s -= lu_[i * n_ + j] * x[j];
        x[i] = s;
    }
    for (int i = n_ - 1; i >= 0; i--) {
        double s = x[i];
        for (int j = i + 1; j < n_; j++)
            s -= lu_[i * n_ + j] * x[j];
        x[i] = s / lu_[i * n_ + i];
    }
}

double LU::det() const
{
    // Each row exchange flips the determinant's sign; L contributes a factor of 1.
    double d = sign_;
    for (int i = 0; i < n_; i++)
        d *= lu_[i * n_ + i];
    return d;
}
