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

template <class T>
void kinetics_t(const T* c, T* dc)
{
    T r1 = 0.04 * c[0] * c[3];
    T r2 = 30.0 * c[1] * c[2] / (1.0 + c[3]);
    T r3 = 10.0 * c[2] * c[2] * c[0];
    T r4 = 2.0 * c[3] * c[1] - 0.5 * c[0] * c[2];
    dc[0] = -r1 + r2 - r3 + r4;
    dc[1] = r1 - r2 - r4 + 0.1 * c[1] * c[1];
    dc[2] = r1 + r3 - r2 * c[0];
    dc[3] = -r4 + r3 * c[1] - r1;
}

#endif
