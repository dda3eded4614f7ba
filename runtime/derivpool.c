/* Pool allocator for derivative objects of one fixed size.
 *
 * Objects are carved from large buckets and never handed back to the C
 * library one by one; freed objects go on a free list threaded through their
 * first word and are reused last in, first out.  A bucket is one malloc block:
 * a header of two link words (older bucket, newer bucket), padded to the
 * object alignment, followed by bucket_size objects of deriv_size bytes.
 */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "derivpool.h"

#define DEFAULT_SIZE 4
#define DEFAULT_COUNT 1000

/* Derivative objects hold doubles, and a freed object holds a pointer. */
union pool_align {
    double d;
    void* p;
    long l;
};
struct pool_align_probe {
    char c;
    union pool_align u;
};
#define POOL_ALIGN offsetof(struct pool_align_probe, u)
#define ROUND_UP(n) (((n) + POOL_ALIGN - 1) / POOL_ALIGN * POOL_ALIGN)
#define HEADER_SIZE ROUND_UP(2 * sizeof(void*))

static int bucket_size; /* objects per bucket; 0 while unconfigured */
static size_t deriv_size; /* object size in bytes; 0 while unconfigured */
static void* freeList; /* freed objects, newest first */
static void* bucketList; /* newest bucket; the chain runs along older links */
static void* curBucket; /* bucket that fresh objects are carved from */
static int nCount; /* objects already carved from curBucket */

static void configure(int size, int count) {
    size_t s = size > 0 ? (size_t)size : DEFAULT_SIZE;

    /* The default of 4 bytes cannot hold the free-list link of a wider
       pointer, and odd sizes would misalign the doubles of later objects. */
    if (s < sizeof(void*)) s = sizeof(void*);
    deriv_size = ROUND_UP(s);
    bucket_size = count > 0 ? count : DEFAULT_COUNT;
}

/* Adds a bucket as the newest one and makes it current; NULL (and no change)
   when the C library cannot supply it. */
static void* new_bucket(void) {
    void** bucket;

    if ((size_t)bucket_size > (SIZE_MAX - HEADER_SIZE) / deriv_size) return NULL;
    bucket = (void**)malloc(HEADER_SIZE + (size_t)bucket_size * deriv_size);
    if (bucket == NULL) return NULL;
    bucket[0] = bucketList;
    bucket[1] = NULL;
    if (bucketList != NULL) ((void**)bucketList)[1] = bucket;
    bucketList = curBucket = bucket;
    nCount = 0;
    return bucket;
}

void ad_tavo_deriv_init(int size, int count) {
    configure(size, count);
    freeList = NULL;
    bucketList = curBucket = NULL;
    nCount = 0;
    /* When this fails there is no bucket yet; alloc tries again with the
       sizes configured here. */
    new_bucket();
}

void* ad_tavo_deriv_alloc(void) {
    void* object;

    if (freeList != NULL) {
        object = freeList;
        freeList = *(void**)object;
        return object;
    }
    if (deriv_size == 0) configure(0, 0);
    if (curBucket == NULL || nCount >= bucket_size) {
        if (new_bucket() == NULL) return NULL;
    }
    object = (char*)curBucket + HEADER_SIZE + (size_t)nCount * deriv_size;
    nCount++;
    return object;
}

void ad_tavo_deriv_free(void* object) {
    if (object == NULL) return;
    *(void**)object = freeList;
    freeList = object;
}

void ad_tavo_deriv_final(void) {
    void* bucket = bucketList;

    while (bucket != NULL) {
        void* older = ((void**)bucket)[0];
        free(bucket);
        bucket = older;
    }
    /* Nothing may point into the released buckets any more. */
    bucket_size = 0;
    deriv_size = 0;
    freeList = NULL;
    bucketList = NULL;
    curBucket = NULL;
    nCount = 0;
}
