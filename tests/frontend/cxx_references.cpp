// References: parameters and locals of type T&, const T& parameters, and a
// reference to an array element.
#include <cstdio>

void swap_scale(double &a, double &b, const double &k)
{
    double t = a;
    a = b * k;
    b = t * k;
}

struct Acc { double total; int n; };

void add(Acc &acc, const double &v)
{
    acc.total += v;
    acc.n++;
}

int main()
{
    double x = 1.5, y = -2.0, w[3] = {1.0, 2.0, 3.0};
    double &r = x;
    double &last = w[2];
    Acc acc;
    acc.total = 0.0;
    acc.n = 0;
    swap_scale(r, y, 2.0);
    last = last + r;
    add(acc, x);
    add(acc, w[2]);
    printf("%.17g %.17g %.17g %.17g %d\n", x, y, w[2], acc.total, acc.n);
    return 0;
}
