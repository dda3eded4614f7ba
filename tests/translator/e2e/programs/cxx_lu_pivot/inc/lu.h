// LU factors with partial pivoting, and a work array; both hold storage
// of their own, taken in the constructor and freed in the destructor.
#ifndef LU_H
#define LU_H

const int kN = 3;

class Work {
public:
    Work(int n);
    ~Work();
    double *row(int i) { return w_ + i * n_; }
    const double *data() const { return w_; }

private:
    double *w_;
    int n_;
};

class LU {
public:
    LU(const double *a, int n);
    ~LU();
    void solve(const double *b, double *x) const;
    double det() const;

private:
    double *lu_;
    int *piv_;
    int n_;
    int sign_;
};

void fill(double (&a)[9], const double *x);

#endif
