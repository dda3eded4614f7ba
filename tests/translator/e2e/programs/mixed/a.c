/* Linked with its own translation: file-level variables and the functions
   keep apart through prefix, var_prefix and type_prefix. Without
   var_prefix, the translation would define k as DERIV_TYPE k[2] under the
   name the original reads as double k[2]. */
double k[2] = {3.0, 0.5};
int calls;

struct scaled_pair {
    double lo, hi;
};

double scaled(double x)
{
    struct scaled_pair p;
    calls++;
    p.lo = k[0] * x;
    p.hi = k[1] * x * x;
    return p.lo + p.hi;
}
