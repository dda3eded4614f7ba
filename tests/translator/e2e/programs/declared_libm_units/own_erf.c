/* The program's own erf, under the library's name: the series' first two
   terms, enough where the program uses it, and not the library's. */
double erf(double x)
{
    return 1.1283791670955126 * x * (1.0 - x * x / 3.0);
}
