/*
 * Takes the sine of s times x, not s times the sine.
 */
#include <cmath>

double scaled(double x, double s)
{
    return std::sin(s * x);
}
