// The classical fourth-order Runge-Kutta method for a system of two
// first-order equations: states, the model's right-hand side, the
// integrator and what a run records.
#ifndef ODE_H
#define ODE_H

// A state (y, z) of the system.
class State {
public:
    State(double y, double z) : y_(y), z_(z) {}
    double y() const { return y_; }
    double z() const { return z_; }
    State plus(const State &o) const { return State(y_ + o.y(), z_ + o.z()); }
    State scaled(double s) const { return State(s * y_, s * z_); }
    // this + s o, the form every Runge-Kutta stage takes.
    State axpy(double s, const State &o) const;

private:
    double y_, z_;
};

// Two decoupled decays, y' = -a y and z' = -b z.
class Decay {
public:
    Decay(double a, double b) : a_(a), b_(b) {}
    State rate(const State &s) const;

private:
    double a_, b_;
};

// The time integral of y by the trapezoidal rule over the steps taken,
// and the final state.
class Record {
public:
    Record(const State &last, double area) : y_(last.y()), z_(last.z()), area_(area) {}
    State last() const { return State(y_, z_); }
    double area() const { return area_; }

private:
    double y_, z_, area_;
};

class RungeKutta4 {
public:
    RungeKutta4(double h) : h_(h) {}
    double stepSize() const { return h_; }
    State step(const Decay &model, const State &s) const;
    Record run(const Decay &model, const State &start, int steps) const;

private:
    double h_;
};

#endif
