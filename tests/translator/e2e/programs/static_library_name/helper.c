/* This unit's own exp10, under the name of a library function, which
   computes something else. */
static double exp10(double v)
{
    return 10.0 * v;
}

double tenfold_square(double v)
{
    return exp10(v * v);
}
