/* Tables of one unit, their lists with braces left out and designators,
   read by another through extern declarations: on the per-file road each
   unit's own init function gives them their values under -p. */
#include "tables.h"

double rows[2][3] = {0.5, 1.5, 2.5, 3.5};
struct coef coefs[2] = {[1] = {.scale = 2.0, .shift = -1}, [0].scale = 0.25};
static struct coef hidden[2] = {1, 0.5, 2};

double hidden_sum(void) { return hidden[0].n * hidden[0].scale + hidden[1].n + hidden[1].shift; }
