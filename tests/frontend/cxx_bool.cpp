// bool variables, parameters and results, true, false and nullptr, and
// static_cast and functional casts of scalars.
#include <cstdio>

bool positive(double v) { return v > 0.0; }

int count_true(bool a, bool b)
{
    bool both = a && b;
    return static_cast<int>(a) + int(b) + both;
}

int main()
{
    bool flag = true, other = false;
    double *none = nullptr;
    double v = -1.5;
    if (positive(v) == false && none == nullptr)
        flag = !flag;
    other = positive(static_cast<double>(3) - double(2));
    printf("%d %d %d %.17g\n", flag, other, count_true(true, other), static_cast<double>(count_true(flag, true)) / 2);
    return 0;
}
