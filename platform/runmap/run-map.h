/* Derivative objects kept apart from the values they belong to: a map from
 * the address of an active value to its derivative object.
 */
#ifndef RUN_MAP_H
#define RUN_MAP_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the map for objects of obj_size bytes; a map that exists is
   released first.  The three integers are reserved and ignored. */
void ad_map_init(size_t obj_size, int reserved1, int reserved2, int reserved3);

/* Only the address of a key is used, never what it points to: generated
   code asks for the derivative of a variable before the variable is given
   a value, which compilers would otherwise take for a read of an
   uninitialized object. */
#ifndef AD_MAP_KEY_ONLY
#if defined(__has_attribute)
#if __has_attribute(access)
#define AD_MAP_KEY_ONLY __attribute__((access(none, 1)))
#endif
#endif
#endif
#ifndef AD_MAP_KEY_ONLY
#define AD_MAP_KEY_ONLY
#endif

/* The object of key, zero-filled when created on first use; its address
   stays the same until it is freed.  NULL before ad_map_init or when no
   memory can be had. */
void *ad_map_get(const void *key) AD_MAP_KEY_ONLY;

/* Forgets the object of key and releases it; nothing happens when key has
   none. */
void ad_map_free(const void *key) AD_MAP_KEY_ONLY;

/* Forgets the objects of every key in [start, start + size) and releases
   them: the storage there starts again with zero derivatives. */
void ad_map_free_range(const void *start, size_t size) AD_MAP_KEY_ONLY;

/* calloc(n, size), whose storage starts with zero derivatives. */
void *ad_map_calloc(size_t n, size_t size);

/* Releases every object and the map itself. */
void ad_map_cleanup(void);

#ifdef __cplusplus
}
#endif

#endif /* RUN_MAP_H */
