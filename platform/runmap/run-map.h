/* Derivative objects kept apart from the values they belong to: a map from
 * the address of an active value to its derivative object.
 */
#ifndef RUN_MAP_H
#define RUN_MAP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the map for objects of obj_size bytes; a map that exists is
   released first.  The three integers are reserved and ignored. */
void ad_map_init(size_t obj_size, int reserved1, int reserved2, int reserved3);

/* The library takes a key as the integer of its address: only the address
   is used, never what it points to.  Generated code asks for the
   derivative of a variable before the variable is given a value, and for
   that of an array element on paths a compiler cannot rule out; given
   pointers, compilers took the first for a read of an uninitialized object
   and the second for a read out of bounds. */
void* ad_map_get_at(uintptr_t key);
void ad_map_free_at(uintptr_t key);
void ad_map_free_range_at(uintptr_t start, size_t size);

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define AD_MAP_INLINE static inline
#elif defined(__GNUC__)
#define AD_MAP_INLINE static __inline__
#else
#define AD_MAP_INLINE static
#endif

/* The object of key, zero-filled when created on first use; its address
   stays the same until it is freed.  NULL before ad_map_init or when no
   memory can be had. */
AD_MAP_INLINE void* ad_map_get(const void* key) { return ad_map_get_at((uintptr_t)key); }

/* Forgets the object of key and releases it; nothing happens when key has
   none. */
AD_MAP_INLINE void ad_map_free(const void* key) { ad_map_free_at((uintptr_t)key); }

/* Forgets the objects of every key in [start, start + size) and releases
   them: the storage there starts again with zero derivatives. */
AD_MAP_INLINE void ad_map_free_range(const void* start, size_t size) {
    ad_map_free_range_at((uintptr_t)start, size);
}

/* calloc(n, size), whose storage starts with zero derivatives. */
void* ad_map_calloc(size_t n, size_t size);

/* Releases every object and the map itself. */
void ad_map_cleanup(void);

#ifdef __cplusplus
}
#endif

#endif /* RUN_MAP_H */
