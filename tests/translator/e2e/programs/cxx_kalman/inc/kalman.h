// A scalar Kalman filter of a random walk: a Gaussian estimate, and the
// filter holding the noise levels, a pointer to the observations (const)
// and the measurement function that reads one of them.
#ifndef KALMAN_H
#define KALMAN_H

typedef double (*Measure)(const double *);

class Gauss {
public:
    Gauss(double m, double p) : m_(m), p_(p) {}
    double mean() const { return m_; }
    double var() const { return p_; }

private:
    double m_, p_;
};

class Kalman {
public:
    Kalman(double q, double r, const double *obs, int n, Measure h);
    Gauss predict(const Gauss &g) const;
    Gauss update(const Gauss &g, int k) const;
    const double *observations() const { return obs_; }
    int count() const { return n_; }

private:
    double q_, r_;
    const double *obs_;
    int n_;
    Measure h_;
};

double direct(const double *z);

#endif
