/* Feature-test macros as configured code sets them: a value named through
   other macros, a define guarded by #ifndef of its own name, an #undef
   before a define. The output's headers must see the same values as the
   original's: fmemopen is declared only under _POSIX_C_SOURCE >= 200809L,
   and without it its FILE * would be cut to an int. The translated units
   are compiled with -D of the guarded and the undefined name: the output
   must not redefine them where the original does not. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-CFLAGS: -D_FORTIFY_SOURCE=1 -D__STDC_WANT_IEC_60559_FUNCS_EXT__
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: consts.c, line 14: the active parameter r of circle is passed by value
#define POSIX_BASE 200809L
#define POSIX_LEVEL POSIX_BASE
#define _POSIX_C_SOURCE POSIX_LEVEL
#ifndef __STDC_WANT_IEC_60559_FUNCS_EXT__
#define __STDC_WANT_IEC_60559_FUNCS_EXT__
#endif
#undef _FORTIFY_SOURCE
#define _FORTIFY_SOURCE 2
#include <stdio.h>
#include <string.h>

double circle(double r);
double pair(double a, double b);

static char digits[] = "3";

/* 3, read through a stream on the string. */
static int three(void)
{
    FILE *f = fmemopen(digits, strlen(digits), "r");
    int d = 0;
    if (f != NULL) {
        d = fgetc(f) - '0';
        fclose(f);
    }
    return d;
}

double F(double *x)
{
    return three() * x[0] * x[1] + circle(x[1]) + pair(x[0], x[1]);
}

#ifdef E2E_ANALYTIC
/* F = 3 x0 x1 + 3.14159 x1^2 + 2 x0 + 3 x1 */
void dF(double *x, double *g)
{
    g[0] = 3.0 * x[1] + 2.0;
    g[1] = 3.0 * x[0] + 2.0 * 3.14159 * x[1] + 3.0;
}
#endif
