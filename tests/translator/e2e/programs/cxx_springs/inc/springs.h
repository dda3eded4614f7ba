// Small dense linear algebra for a chain of springs: vectors and matrices
// of order three and Gaussian elimination with partial pivoting.
#ifndef SPRINGS_H
#define SPRINGS_H

const int kOrder = 3;

class Vec3 {
public:
    Vec3(double a, double b, double c);
    double at(int i) const { return v_[i]; }
    void set(int i, double x) { v_[i] = x; }
    Vec3 plus(const Vec3 &o) const;
    Vec3 minus(const Vec3 &o) const;
    Vec3 scaled(double s) const;
    double dot(const Vec3 &o) const;

private:
    double v_[kOrder];
};

class Mat3 {
public:
    Mat3(double fill);
    double at(int i, int j) const { return a_[i * kOrder + j]; }
    void set(int i, int j, double x) { a_[i * kOrder + j] = x; }
    void add(int i, int j, double x) { a_[i * kOrder + j] += x; }
    Vec3 times(const Vec3 &x) const;
    Mat3 transposed() const;

private:
    double a_[kOrder * kOrder];
};

// The solution of a x = b; a must be non-singular.
Vec3 solve(const Mat3 &a, const Vec3 &b);

// Three springs in a chain between two walls, with stiffnesses k[0..2]
// and a fourth fixed one: the stiffness matrix of the three free nodes.
Mat3 chainStiffness(const double *k, double lastSpring);

#endif
