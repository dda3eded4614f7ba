/* The one external definition of the inline function. */
#include <poly.h>
extern inline double poly(double x);
