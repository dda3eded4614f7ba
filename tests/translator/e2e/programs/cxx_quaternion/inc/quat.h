// Quaternions as rotations, kept in an array member read through a
// pointer to const.
#ifndef QUAT_H
#define QUAT_H

class Quat {
public:
    Quat(double w, double x, double y, double z);
    Quat mul(const Quat &o) const;
    Quat conj() const;
    const double *data() const { return q_; }
    double at(int i) const { return q_[i]; }

private:
    double q_[4];
};

typedef double (*Norm4)(const double *);

double norm2(const double *q);
double dot4(const double (&a)[4], const double (&b)[4]);
void rotate(const Quat &q, double (&v)[3]);

#endif
