// Members used through the implicit this and through this->m.
#include <cstdio>

// advance raises steps before using it to weight d, then returns twice() doubled. From 0.5,
// advance(1.0) sets start to 1.5 and returns 8; advance(0.25) then reaches 2.0 and returns 12.
class Counter {
public:
    Counter(double s) : start(s), steps(0) {}
    double advance(double d)
    {
        this->steps = steps + 1;
        start = this->start + d * this->steps;
        return twice() + this->twice();
    }
    double twice() const { return this->start * 2.0 + steps; }
private:
    double start;
    int steps;
};

int main()
{
    Counter c(0.5);
    double a = c.advance(1.0);
    double b = c.advance(0.25);
    printf("%.17g %.17g %.17g\n", a, b, c.twice());
    return 0;
}
