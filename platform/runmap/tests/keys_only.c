/* Compiled with -O2 -Wall -Wextra -Werror: generated code asks for the
   derivative object of a variable before the variable has a value, and of
   array elements on paths the compiler cannot rule out. Neither is a read
   of the key. */
#include "run-map.h"

typedef struct {
    double grad[1];
} Obj;
#define GRAD(x) ((Obj*)ad_map_get(&(x)))->grad

double keys_only(int n, double r) {
    double a[6] = {1, 2, 3, 4, 5, 6};
    double u;
    int i = 0;
    GRAD(u)[0] = 1.0;
    u = r;
    while (i < n) {
        i++;
        if (i <= -10)
            GRAD(a[5 - i])[0] *= 2.0;
        else
            a[i % 6] += GRAD(a[(3 - i) & 3])[0];
    }
    ad_map_free(&u);
    ad_map_free_range(a, sizeof a);
    return u + a[0];
}
