#ifndef TAVO_LIB_SMALLBLOCKS_H
#define TAVO_LIB_SMALLBLOCKS_H

#include <cstddef>
#include <new>

// Small blocks carved from large ones, each released block kept on a list of
// its size for the next request of that size. The trees that a long
// function's passes build and free hold millions of nodes, attributes, list
// cells and texts; on them the general heap took two fifths of tavo's work
// and half of the module program's. Blocks go back to the lists, never to the heap: memory in use
// stays at what the most blocks alive at once needed. Each thread has its
// own lists. Blocks are aligned to 16 bytes, as the heap's; no class that
// takes them asks for more. Under AddressSanitizer every block is a heap
// block of its own, so that a use after release is still caught.
class SmallBlocks {
public:
    // Blocks of up to kLargest bytes come from the lists, larger ones from
    // the heap.
    static constexpr size_t kLargest = 256;

#if defined(__SANITIZE_ADDRESS__)
    static void* take(size_t size) { return ::operator new(size); }
    static void give(void* block, size_t) noexcept { ::operator delete(block); }
#else
    static void* take(size_t size) {
        if (size > kLargest) return ::operator new(size);
        Lists& l = lists;
        size_t c = sizeClass(size);
        void* block = l.free[c];
        if (block != nullptr) {
            l.free[c] = *static_cast<void**>(block);
            return block;
        }
        size_t bytes = c * kGrain;
        if (static_cast<size_t>(l.end - l.next) < bytes) return carve(c);
        block = l.next;
        l.next += bytes;
        return block;
    }
    // size is the one the block was taken with.
    static void give(void* block, size_t size) noexcept {
        if (block == nullptr) return;
        if (size > kLargest) {
            ::operator delete(block);
            return;
        }
        Lists& l = lists;
        size_t c = sizeClass(size);
        *static_cast<void**>(block) = l.free[c];
        l.free[c] = block;
    }
#endif

private:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kClasses = kLargest / kGrain + 1;
    static size_t sizeClass(size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }

    // Zero at a thread's start. Plain thread storage, without the call that
    // a C++ thread_local of another file costs at every use.
    struct Lists {
        void* free[kClasses];
        // What is left of the last large block.
        char* next;
        char* end;
    };
    static __thread Lists lists;
    // From a new large block, when the last one has no room left.
    static void* carve(size_t sizeClass);
};

#endif
