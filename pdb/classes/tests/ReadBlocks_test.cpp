// Read record arrays: which file's array holds an address, at the edges of
// arrays and of the address chunks they are listed under, and the arrays
// left out because they overlap one noted before.
#include <gtest/gtest.h>

#include <cstdint>

#include "pdb/classes/ReadBlocks.h"

namespace {

const void* at(std::uintptr_t a) { return (const void*)a; }

TEST(ReadBlocks, FindsTheFileOfEachAddressAndKeepsTheFirstOfOverlappingArrays) {
    const std::uintptr_t K = 1 << 16; // a chunk
    ReadBlocks b;
    b.note(at(10 * K + 100), 3 * K, 1); // over four chunks
    b.note(at(13 * K + 100), 50, 2); // just after it, in its last chunk
    b.note(at(13 * K + 200), K - 300, 3); // ends with that chunk
    b.note(at(20 * K), 1, 4); // one byte at a chunk's start
    // Overlapping one noted before: left out, the first keeps its addresses.
    b.note(at(12 * K), 10, 5);
    b.note(at(13 * K + 120), 200, 6);
    b.note(at(9 * K), K + 101, 7);
    // Nothing to note.
    b.note(nullptr, 10, 8);
    b.note(at(30 * K), 0, 9);

    const struct {
        std::uintptr_t addr;
        int file;
    } cases[] = {
        {10 * K + 99, -1}, {10 * K + 100, 1}, {11 * K, 1},        {13 * K + 99, 1},
        {13 * K + 100, 2}, {13 * K + 149, 2}, {13 * K + 150, -1}, {13 * K + 199, -1},
        {13 * K + 200, 3}, {14 * K - 101, 3}, {14 * K - 100, -1}, {12 * K, 1},
        {9 * K, -1},       {20 * K, 4},       {20 * K + 1, -1},   {30 * K, -1},
        {0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(b.fileOf(at(c.addr)), c.file) << c.addr - 9 * K;

    b.clear();
    EXPECT_EQ(b.fileOf(at(11 * K)), -1);
    b.note(at(11 * K), 8, 6);
    EXPECT_EQ(b.fileOf(at(11 * K)), 6);
}

} // namespace
