/* Pool allocator for derivative objects of one fixed size. */
#ifndef DERIVPOOL_H
#define DERIVPOOL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the pool: object size in bytes (0 gives the default of 4) and
   objects per bucket (0 gives 1000); negative values count as 0.  Sizes are
   raised to at least a pointer and rounded up so that every object is aligned
   for double.  Meant to run when no pool exists: a pool that exists is not
   released (its objects stay valid, its buckets are lost). */
void ad_tavo_deriv_init(int size, int count);

/* One object, or NULL when no memory can be had.  Without a pool (before
   init, after final) a pool of the default sizes is started. */
void* ad_tavo_deriv_alloc(void);

/* Returns an object to the pool; NULL is ignored. */
void ad_tavo_deriv_free(void* object);

/* Releases every bucket and forgets all state, so init may run again. */
void ad_tavo_deriv_final(void);

#ifdef __cplusplus
}
#endif

#endif /* DERIVPOOL_H */
