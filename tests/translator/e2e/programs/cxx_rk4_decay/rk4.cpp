// The integrator: four stages per step, and a run that also integrates y
// over time.
#include "ode.h"

State RungeKutta4::step(const Decay &model, const State &s) const
{
    const double &h = h_;
    State k1 = model.rate(s);
    State k2 = model.rate(s.axpy(0.5 * h, k1));
    State k3 = model.rate(s.axpy(0.5 * h, k2));
    State k4 = model.rate(s.axpy(h, k3));
    State sum = k1.plus(k2.scaled(2.0)).plus(k3.scaled(2.0)).plus(k4);
    return s.axpy(h / 6.0, sum);
}

Record RungeKutta4::run(const Decay &model, const State &start, int steps) const
{
    State s = start;
    double area = 0.0;
    for (int n = 0; n < steps; n++) {
        State next = step(model, s);
        area += 0.5 * h_ * (s.y() + next.y());
        s = next;
    }
    return Record(s, area);
}
