// States and the model.
#include "ode.h"

State State::axpy(double s, const State &o) const
{
    State t = o.scaled(s);
    return plus(t);
}

// The rate depends on the state alone, so stages pass no time.
State Decay::rate(const State &s) const
{
    return State(-a_ * s.y(), -b_ * s.z());
}
