/* Unpacking of packed symmetric Hessians into full square matrices. */
#include <stddef.h>

#include "hesspack.h"

/* Indices are computed in size_t: with int arithmetic i*(i+1)/2 and i*n
   overflow for dimensions above about 46000. */
#define UNPACK(linear, square)                                             \
    do {                                                                   \
        size_t n_ = hess_size_1 > 0 ? (size_t)hess_size_1 : 0;             \
        size_t i_, j_;                                                     \
        for (i_ = 0; i_ < n_; i_++) {                                      \
            for (j_ = 0; j_ <= i_; j_++) {                                 \
                (square)[i_ * n_ + j_] = (linear)[i_ * (i_ + 1) / 2 + j_]; \
                (square)[j_ * n_ + i_] = (square)[i_ * n_ + j_];           \
            }                                                              \
        }                                                                  \
    } while (0)

void ad_unlinearize_hessiand(double* linear, double* square) { UNPACK(linear, square); }

void ad_unlinearize_hessians(float* linear, float* square) { UNPACK(linear, square); }
