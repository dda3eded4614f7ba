/* Unpacking of packed symmetric Hessians. */
#ifndef HESSPACK_H
#define HESSPACK_H

#ifdef __cplusplus
extern "C" {
#endif

/* Dimension n of the Hessians; defined by the program that links hesspack. */
extern int hess_size_1;

/* linear holds the lower triangle row by row (row i has i+1 entries);
   square receives the full symmetric n-by-n matrix in row-major order. */
void ad_unlinearize_hessiand(double* linear, double* square);
void ad_unlinearize_hessians(float* linear, float* square);

#ifdef __cplusplus
}
#endif

#endif /* HESSPACK_H */
