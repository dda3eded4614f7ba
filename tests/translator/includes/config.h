/* As a configure script writes it: a feature-test macro beside the
   package's own. */
#define _GNU_SOURCE 1
#define DIGITS 3
