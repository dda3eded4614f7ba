/*
 * Evaluates 1 - 0.5x + 0.25x^2 in nested form from constant coefficients.
 */
#ifndef POLY_H
#define POLY_H
inline double poly(double x);
inline double poly(double x)
{
    static const double c[3] = {1.0, -0.5, 0.25};
    return c[0] + x * (c[1] + x * c[2]);
}
#endif
