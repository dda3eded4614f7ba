/* The functions whose gradients the benchmark computes: the one source every
 * method runs. tavo differentiates it as C (x active); the operator-
 * overloading libraries include it with double standing for their active
 * type (functions.hpp).
 *
 * PASSIVE marks the two values of bvp that depend on no input (h and t_i).
 * It is double unless the benchmark defines it: the plain form, as a C
 * programmer writes the function, where each method decides alone what it
 * differentiates. The annotated form defines it as the type that the method
 * leaves without derivatives: tavo's InactiveDouble, or double where double
 * stands for a library's active type. */
#ifndef PASSIVE
#define PASSIVE double
#endif

/* Extended Rosenbrock: sum over pairs of 100 (x[i+1] - x[i]^2)^2 + (1 - x[i])^2. */
double rosen(int n, double* x)
{
    double f = 0.0;
    int i;
    for (i = 0; i + 1 < n; i += 2) {
        double t1 = x[i + 1] - x[i] * x[i];
        double t2 = 1.0 - x[i];
        f = f + 100.0 * t1 * t1 + t2 * t2;
    }
    return f;
}

/* Discrete boundary-value problem: the sum of squares of the residuals
 * r_i = 2 x_i - x_{i-1} - x_{i+1} + h^2 (x_i + t_i + 1)^3 / 2, x_0 = x_{n+1} = 0. */
double bvp(int n, double* x)
{
    PASSIVE h = 1.0 / (n + 1);
    double f = 0.0;
    int i;
    for (i = 0; i < n; i++) {
        double left = 0.0;
        double right = 0.0;
        PASSIVE ti = (i + 1) * h;
        double c;
        double r;
        if (i > 0)
            left = x[i - 1];
        if (i + 1 < n)
            right = x[i + 1];
        c = x[i] + ti + 1.0;
        r = 2.0 * x[i] - left - right + 0.5 * h * h * c * c * c;
        f = f + r * r;
    }
    return f;
}

/* A three-point stencil: the sum of squares of x_{i-1} - 2 x_i + x_{i+1}
 * over the interior points. */
double stencil(int n, double* x)
{
    double f = 0.0;
    int i;
    for (i = 1; i + 1 < n; i++) {
        double r = x[i - 1] - 2.0 * x[i] + x[i + 1];
        f = f + r * r;
    }
    return f;
}

/* A small dense Jacobian: the rates of four species under four reactions,
 * every rate depending on every concentration. */
void kinetics(double* c, double* dc)
{
    double r1 = 0.04 * c[0] * c[3];
    double r2 = 30.0 * c[1] * c[2] / (1.0 + c[3]);
    double r3 = 10.0 * c[2] * c[2] * c[0];
    double r4 = 2.0 * c[3] * c[1] - 0.5 * c[0] * c[2];
    dc[0] = -r1 + r2 - r3 + r4;
    dc[1] = r1 - r2 - r4 + 0.1 * c[1] * c[1];
    dc[2] = r1 + r3 - r2 * c[0];
    dc[3] = -r4 + r3 * c[1] - r1;
}
