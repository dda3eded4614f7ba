#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* The scaling of the variables: the column norms at the first iteration,
   then never smaller than before. */
void nl_diagupd(int n, const double *acnorm, double *diag, int first)
{
    int j;

    for (j = 0; j < n; j++) {
        if (first)
            diag[j] = acnorm[j] == 0.0 ? 1.0 : acnorm[j];
        else if (acnorm[j] > diag[j])
            diag[j] = acnorm[j];
    }
}
