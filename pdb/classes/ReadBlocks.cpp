/*
 * Finds the file whose record array holds an address, by listing each array under the address
 * chunks it touches.
 */
#include "pdb/classes/ReadBlocks.h"

void ReadBlocks::note(const void* from, std::size_t bytes, int n) {
    if (from == nullptr || bytes == 0) return;
    Block b{(std::uintptr_t)from, (std::uintptr_t)from + bytes, n};
    // The end is exclusive, hence the minus one: 0x10000 to 0x20000 touches chunk 1 alone, not
    // chunk 2.
    std::uintptr_t first = b.from >> CHUNK_BITS, last = (b.to - 1) >> CHUNK_BITS;
    // Any array that overlaps this one shares a chunk with it.
    for (std::uintptr_t c = first; c <= last; c++) {
        auto it = chunks_.find(c);
        if (it == chunks_.end()) continue;
        for (const Block& o : it->second)
            if (o.from < b.to && b.from < o.to) return;
    }
    // Entered only after each chunk passed the overlap check, so a rejected array leaves no
    // partial listing.
    for (std::uintptr_t c = first; c <= last; c++) chunks_[c].push_back(b);
}

int ReadBlocks::fileOf(const void* at) const {
    std::uintptr_t a = (std::uintptr_t)at;
    auto it = chunks_.find(a >> CHUNK_BITS);
    if (it == chunks_.end()) return -1;
    for (const Block& b : it->second)
        if (b.from <= a && a < b.to) return b.file;
    return -1;
}
