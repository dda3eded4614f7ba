// Member calls on objects, through pointers and through const references.
#include <cstdio>

class Vec2 {
public:
    Vec2(double x0, double y0) : x(x0), y(y0) {}
    double dot(const Vec2 &o) const { return x * o.x + y * o.y; }
    void scale(double k) { x = x * k; y = y * k; }
    double first() const { return x; }
private:
    double x, y;
};

double project(const Vec2 &a, Vec2 *b)
{
    b->scale(0.5);
    return a.dot(*b) + b->first();
}

int main()
{
    Vec2 u(1.0, 2.0);
    Vec2 v(3.0, -1.0);
    Vec2 *pv = &v;
    u.scale(3.0);
    // One call per statement: project scales v, and the order in which
    // printf's arguments are evaluated is unspecified.
    double before = u.dot(v);
    double projected = project(u, pv);
    double after = pv->dot(u);
    printf("%.17g %.17g %.17g\n", before, projected, after);
    return 0;
}
