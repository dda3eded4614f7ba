/* The functions whose gradients the benchmark computes; tavo differentiates
 * this file (x active). */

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
    double h = 1.0 / (n + 1);
    double f = 0.0;
    int i;
    for (i = 0; i < n; i++) {
        double left = 0.0;
        double right = 0.0;
        double ti = (i + 1) * h;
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
