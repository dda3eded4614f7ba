/* Calls f at v and again at 2v, and adds the results. */
double at_once_and_twice(double (*f)(double), double v)
{
    return f(v) + f(2.0 * v);
}
