// The C functions of <cmath> called with std:: and without.
#include <cmath>
#include <cstdio>

double f(double x)
{
    return std::sqrt(x) + std::exp(-x) * std::sin(x) + std::pow(x, 1.5) + std::fabs(-x) + log(x);
}

int main()
{
    double x = 2.25;
    printf("%.17g %.17g\n", f(x), std::atan2(x, 1.0) + std::floor(x));
    return 0;
}
