/* Seeding the derivative directions of an input: the value x with a unit
   derivative in direction dir and zero in every other (dir -1: an input
   whose derivatives are all zero). Include after ad_deriv.h. */
#ifndef EXAMPLES_SEED_H
#define EXAMPLES_SEED_H

static DERIV_TYPE seeded(double x, int dir)
{
    DERIV_TYPE v;
    int k;
    DERIV_val(v) = x;
    for (k = 0; k < ad_GRAD_MAX; k++)
        DERIV_grad(v)[k] = k == dir ? 1.0 : 0.0;
    return v;
}

#endif
