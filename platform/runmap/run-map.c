/* Map from the address of an active value to its derivative object: an open
 * addressing hash table on the key's address with linear probing.  Objects
 * are allocated one by one, so their addresses survive the table's growth.
 */
#include <stdint.h>
#include <stdlib.h>

#include "run-map.h"

typedef struct MapSlot {
    uintptr_t key; /* 0: never used */
    void* object; /* NULL with a key: a freed entry, kept for probing */
} MapSlot;

static size_t obj_size; /* 0: no map */
static MapSlot* slots;
static size_t capacity; /* a power of two, or 0 */
static size_t used; /* slots with a key, freed entries included */

static size_t slot_of(uintptr_t key) {
    uintptr_t h = key;

    /* Values are at least 4-byte aligned; mix the high bits down. */
    h ^= h >> 17;
    h *= (uintptr_t)0x9E3779B97F4A7C15u;
    h ^= h >> 29;
    return (size_t)h & (capacity - 1);
}

static MapSlot* find(uintptr_t key) {
    size_t i = slot_of(key);

    while (slots[i].key != 0) {
        if (slots[i].key == key) return &slots[i];
        i = (i + 1) & (capacity - 1);
    }
    return &slots[i];
}

/* Rebuilds the table with room for twice the live entries, dropping the
   freed ones; 0 when no memory can be had (the old table stays). */
static int grow(void) {
    size_t live = 0, i, newcap = 64;
    MapSlot* old = slots;
    size_t oldcap = capacity;

    for (i = 0; i < oldcap; i++)
        if (old[i].object != NULL) live++;
    while (newcap < 4 * (live + 1)) {
        if (newcap > SIZE_MAX / 2 / sizeof(MapSlot)) return 0;
        newcap *= 2;
    }
    slots = (MapSlot*)calloc(newcap, sizeof(MapSlot));
    if (slots == NULL) {
        slots = old;
        return 0;
    }
    capacity = newcap;
    used = 0;
    for (i = 0; i < oldcap; i++) {
        if (old[i].object != NULL) {
            *find(old[i].key) = old[i];
            used++;
        }
    }
    free(old);
    return 1;
}

void ad_map_init(size_t size, int reserved1, int reserved2, int reserved3) {
    (void)reserved1;
    (void)reserved2;
    (void)reserved3;
    ad_map_cleanup();
    obj_size = size > 0 ? size : 1;
}

void* ad_map_get_at(uintptr_t key) {
    MapSlot* slot;
    void* object;

    if (obj_size == 0 || key == 0) return NULL;
    if (capacity != 0) {
        slot = find(key);
        if (slot->object != NULL) return slot->object;
    }
    /* Keep at least half the slots empty so that probes stay short. */
    if (2 * (used + 1) > capacity && !grow()) return NULL;
    object = calloc(1, obj_size);
    if (object == NULL) return NULL;
    slot = find(key);
    if (slot->key == 0) used++;
    slot->key = key;
    slot->object = object;
    return object;
}

void ad_map_free_at(uintptr_t key) {
    MapSlot* slot;

    if (capacity == 0 || key == 0) return;
    slot = find(key);
    if (slot->object != NULL) {
        free(slot->object);
        slot->object = NULL;
    }
}

void ad_map_free_range_at(uintptr_t start, size_t size) {
    size_t i;

    if (capacity == 0 || start == 0 || size == 0) return;
    /* A large range is cheaper to find among the slots than by asking
       for each of its addresses. */
    if (size / 2 > capacity) {
        uintptr_t lo = start, hi = lo + size;
        for (i = 0; i < capacity; i++) {
            uintptr_t k = slots[i].key;
            if (slots[i].object != NULL && k >= lo && k < hi) {
                free(slots[i].object);
                slots[i].object = NULL;
            }
        }
        return;
    }
    for (i = 0; i < size; i++) ad_map_free_at(start + i);
}

void* ad_map_calloc(size_t n, size_t size) {
    void* p = calloc(n, size);

    /* calloc fails when n * size does not fit. */
    if (p != NULL) ad_map_free_range(p, n * size);
    return p;
}

void ad_map_cleanup(void) {
    size_t i;

    for (i = 0; i < capacity; i++) free(slots[i].object);
    free(slots);
    slots = NULL;
    capacity = 0;
    used = 0;
    obj_size = 0;
}
