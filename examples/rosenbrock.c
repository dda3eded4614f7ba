/* The Rosenbrock function: the code tavo differentiates. The driver
   rosenbrock_main.c seeds the two directions and prints the gradient. */
double f(double x, double y)
{
    double a = 1.0 - x;
    double b = y - x * x;
    return a * a + 100.0 * b * b;
}
