/* One of three sources translated in one run: a file-level double and
   functions over it. */
double scale;

void set_scale(double s)
{
    scale = s;
}

double scaled(double x)
{
    return scale * x;
}
