#ifndef TAVO_PDB_CLASSES_READBLOCKS_H
#define TAVO_PDB_CLASSES_READBLOCKS_H

// The record arrays read for the installed files and the number of the file
// each belongs to. The wrapper tables ask which file's array holds a record
// for nearly every record they map, so the answer takes a fixed number of
// steps however many arrays are noted: each array is listed under every
// fixed-size address chunk it touches, and a lookup scans the few arrays of
// one chunk.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ReadBlocks {
public:
    // Notes [from, from + bytes) as file n's. An array that overlaps one
    // noted before is left out, so that a record's file never changes.
    void note(const void* from, std::size_t bytes, int n);
    // The number of the file whose array holds the address, or -1.
    int fileOf(const void* at) const;
    void clear() { chunks_.clear(); }

private:
    struct Block {
        std::uintptr_t from, to;
        int file;
    };
    // 64 KiB: the arrays of a file that includes the usual system headers
    // span a few of these, and the arrays of several files seldom share one.
    enum { CHUNK_BITS = 16 };
    std::unordered_map<std::uintptr_t, std::vector<Block>> chunks_;
};

#endif
