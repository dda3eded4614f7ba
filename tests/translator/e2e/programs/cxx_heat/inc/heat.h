// Explicit finite differences for the heat equation u_t = kappa u_xx on
// (0, length) with u = 0 at both ends: the grid, nodal fields and the
// time stepper.
#ifndef HEAT_H
#define HEAT_H

// Interior nodes of the grid; the boundary values are zero and not stored.
const int kNodes = 7;

// A uniform grid of kNodes interior points.
class Grid {
public:
    Grid(double length) : length_(length) {}
    double length() const { return length_; }
    double spacing() const { return length_ / (kNodes + 1); }
    // Position of interior node j (0-based).
    double position(int j) const { return (j + 1) * spacing(); }

private:
    double length_;
};

// Values of a field at the interior nodes.
class Field {
public:
    Field(double fill);
    double at(int j) const { return u_[j]; }
    void set(int j, double v) { u_[j] = v; }
    Field plus(const Field &o) const;
    Field scaled(double s) const;
    double dot(const Field &o) const;

private:
    double u_[kNodes];
};

// The forward Euler step of the second difference; stable while
// ratio() <= 1/2.
class Diffusion {
public:
    Diffusion(double kappa, double dt, double h) : kappa_(kappa), dt_(dt), h_(h) {}
    double ratio() const { return kappa_ * dt_ / (h_ * h_); }
    Field step(const Field &u) const;
    Field advance(const Field &u, int steps) const;

private:
    double kappa_, dt_, h_;
};

// amplitude * sin(k pi x / length) at the nodes.
Field sineMode(const Grid &g, int k, double amplitude);
// The integral of u^2 by the trapezoidal rule (the ends are zero).
double energy(const Field &u, const Grid &g);
// -kappa u_x at x = 0 by the one-sided difference, without kappa.
double boundaryFlux(const Field &u, const Grid &g);

#endif
