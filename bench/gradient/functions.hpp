// functions.c for the C++ operator-overloading libraries: the same
// arithmetic in the same order, on any number type T. Values that do not
// depend on x stay double, as a user of those libraries would write them.
#ifndef BENCH_FUNCTIONS_HPP
#define BENCH_FUNCTIONS_HPP

template <class T>
T rosen_t(int n, const T* x)
{
    T f = 0.0;
    for (int i = 0; i + 1 < n; i += 2) {
        T t1 = x[i + 1] - x[i] * x[i];
        T t2 = 1.0 - x[i];
        f = f + 100.0 * t1 * t1 + t2 * t2;
    }
    return f;
}

template <class T>
T bvp_t(int n, const T* x)
{
    double h = 1.0 / (n + 1);
    T f = 0.0;
    for (int i = 0; i < n; i++) {
        T left = 0.0;
        T right = 0.0;
        double ti = (i + 1) * h;
        if (i > 0)
            left = x[i - 1];
        if (i + 1 < n)
            right = x[i + 1];
        T c = x[i] + ti + 1.0;
        T r = 2.0 * x[i] - left - right + 0.5 * h * h * c * c * c;
        f = f + r * r;
    }
    return f;
}

#endif
