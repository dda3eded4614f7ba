/* Feature-test macros whose values come from elsewhere than the unit's own
   object-like macros: here LEVEL of tavo's -D, in given.c WANT_LEVEL of the
   init file's DEFINES, in made.c a function-like macro that pastes its
   argument. The output's headers must see the values the original's saw:
   strdup is declared only under _POSIX_C_SOURCE >= 200809L, and without it
   the output's call is an implicit declaration (its pointer cut to an int),
   which the harness's compile refuses. The original is compiled without
   tavo's macros: each unit defines its own when they are not given. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-OPTS: -D LEVEL=200809L
// E2E-INIT: [DEFINES]
// E2E-INIT: WANT_LEVEL = 200809L
// E2E-ROAD: both
// E2E-REFUSED: -m assoc !-j: given.c, line 8: the active parameter a of given is passed by value
#ifndef LEVEL
#define LEVEL 200809L
#endif
#define _POSIX_C_SOURCE LEVEL
#include <stdlib.h>
#include <string.h>

double given(double a);
double made(double a);

static double parsed(const char *text)
{
    char *s = strdup(text);
    double v = atof(s);
    free(s);
    return v;
}

double F(double *x)
{
    return parsed("1.5") * x[0] * x[1] + given(x[1]) + made(x[0]);
}

#ifdef E2E_ANALYTIC
/* F = 1.5 x0 x1 + 2.5 x1^2 + 4 x0 */
void dF(double *x, double *g)
{
    g[0] = 1.5 * x[1] + 4.0;
    g[1] = 1.5 * x[0] + 5.0 * x[1];
}
#endif
