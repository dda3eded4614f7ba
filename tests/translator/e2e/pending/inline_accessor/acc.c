/* The one external definition of the inline accessor. */
#include <acc.h>
extern inline double acc_get(const double *v, int i);
