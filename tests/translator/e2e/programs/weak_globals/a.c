/* Weak definitions: k is defined again, strong, in b.c, and the program
   uses that one, 3.0; lone has no other definition and keeps its own
   value. Under -p each unit would make the derivative objects of what it
   defines in its own init function, once per definition of k, with the
   value of whichever ran last: refused there. */
__attribute__((weak)) double k = 1.0;
__attribute__((weak)) double lone = 0.5;

double scaled(const double *v)
{
    return k * *v + lone;
}
