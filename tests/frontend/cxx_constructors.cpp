// Constructors with mem-initializers written out of the fields' order (they
// run in the fields' order, second before first), called in declarations
// with parentheses and braces and in expressions.
#include <cstdio>

class Pair {
public:
    Pair(double a, double b) : first(a + second), second(b * 2.0) {}
    double sum() const { return first + second; }
private:
    double second;
    double first;
};

struct Cell {
    int count;
    double weight;
    Cell(int c, double w) : count(c), weight() { weight = w / c; }
    double value() const { return count * weight; }
};

double combine(Pair p) { return p.sum(); }

int main()
{
    Pair a(1.5, 2.0);
    Pair b{3.0, 0.25};
    Cell c(4, 10.0);
    double t = Pair(0.5, 0.5).sum() + combine(Pair(1.0, 1.0)) + combine(a);
    printf("%.17g %.17g %.17g %.17g\n", a.sum(), b.sum(), c.value(), t);
    return 0;
}
