// Allocation helpers that the database's sources and the layers above share.
#ifndef TAVO_PDB_DB_DB_MEMORY_H
#define TAVO_PDB_DB_DB_MEMORY_H

#include <stdlib.h>

#include "pdb/db/db.h"

namespace pdb_memory {

// A missing block would only crash later, so it ends the run instead.
[[noreturn]] inline void no_memory(void) { dbFail("Virtual memory exhausted (malloc failed)"); }

// realloc of count items of size bytes (at least one byte), or the end of
// the run.
inline void* must_realloc(void* p, size_t count, size_t size) {
    void* q = realloc(p, (count == 0 ? 1 : count) * size);
    if (q == NULL) no_memory();
    return q;
}

} // namespace pdb_memory

#endif
