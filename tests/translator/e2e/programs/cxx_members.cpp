// Member functions defined outside their class and const ones, called on
// const objects and through (*p); constructors given constants, an int and
// active expressions; a const double & parameter given an int and a
// constant; a member function calling a later one with an int; a class
// with public data initialized by a list. Again with the class renamed, and
// with class_prefix alone (which renames nothing).
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4
// E2E-AGAIN: [GENERAL] | type_prefix = t_ | class_prefix = t_
// E2E-AGAIN: [GENERAL] | class_prefix = P_
// E2E-REFUSED: -m assoc !-j: cxx_members.cpp, line 16: the active parameter a of Line is passed by value
#include <cmath>

class Line {
public:
    Line(double a, double b) : a_(a), b_(b) {}
    ~Line() {}
    double at(double x) const;
    double scaled(const double &c) const { return c * at(c); }

private:
    double a_, b_;
};

double Line::at(double x) const
{
    return a_ * x + b_;
}

static double twice(const Line &l, double x)
{
    return 2 * l.at(x);
}

class Pt {
public:
    double x, y;
    double len2() const { return x * x + y * y + w(2); }
    double w(double k) const { return k * y; }
};

double F(double *x)
{
    Line c(2, 1.5);
    Line e(x[0] * x[1], std::sin(x[1]));
    int k = 3;
    Line m(k, x[0]);
    const Line *pe = &e;
    Pt p = {x[0], 2 * x[1]};
    return twice(c, x[0]) + (*pe).at(x[1]) + pe->scaled(k) + m.scaled(x[1]) + p.len2() + m.scaled(0.5);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    g[0] = 4 + x[1] * x[1] + 10 * x[1] + 2 * x[0] + 0.5;
    g[1] = 2 * x[0] * x[1] + 4 * std::cos(x[1]) + 10 * x[0] + 14 * x[1] + 4;
}
#endif
