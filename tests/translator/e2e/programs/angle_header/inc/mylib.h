/* The library's own header, included as <mylib.h> and found through -I:
   its functions are the user's, translated in the same run. */
#ifndef MYLIB_H
#define MYLIB_H
#include <stddef.h>
void scale(double *x, int n);
#endif
