// A const member function, called on a const object and through a const
// pointer; a non-const one beside it.
#include <cstdio>

class Gauge {
public:
    Gauge(double v) : level(v) {}
    double read() const { return level * 2.0; }
    double scaled(double k) const;
    void bump() { level = level + 1.0; }
private:
    double level;
};

double Gauge::scaled(double k) const { return read() * k; }

int main()
{
    Gauge g(1.25);
    const Gauge fixed(4.0);
    const Gauge *p = &g;
    g.bump();
    printf("%.17g %.17g %.17g\n", g.read(), fixed.scaled(0.5), p->scaled(3.0));
    return 0;
}
