// The quadrature rules.
#include <cmath>
#include "quad.h"

Quadrature Simpson::integrate(const Polynomial &p, const Interval &iv) const
{
    double h = iv.length() / panels_;
    double sum = 0.0;
    int evaluations = 0;
    for (int i = 0; i < panels_; i++) {
        double left = iv.lower() + i * h;
        Interval panel(left, left + h);
        sum += p.eval(panel.lower()) + 4.0 * p.eval(panel.midpoint()) + p.eval(panel.upper());
        // Edges shared by neighbouring panels are evaluated twice and counted twice: 4 panels give
        // 12.
        evaluations += 3;
    }
    return Quadrature(h / 6.0 * sum, evaluations);
}

Quadrature GaussLegendre3::integrate(const Polynomial &p, const Interval &iv) const
{
    double node = sqrt(0.6);
    double sum = 5.0 * p.eval(iv.fromReference(-node)) + 8.0 * p.eval(iv.fromReference(0.0)) +
                 5.0 * p.eval(iv.fromReference(node));
    // The weights 5/9, 8/9, 5/9 on [-1, 1] times half the length leave length / 18 outside the
    // sum.
    return Quadrature(iv.length() / 18.0 * sum, 3);
}
