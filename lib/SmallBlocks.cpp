#include "lib/SmallBlocks.h"

#include <cstddef>

__thread SmallBlocks::Lists SmallBlocks::lists;

// A block of the class from a new large block; what is left of the old one
// goes to the lists first.
void* SmallBlocks::carve(size_t sizeClass) {
    static constexpr size_t kLarge = 256 * 1024;
    Lists& l = lists;
    size_t size = sizeClass * kGrain;
    if (static_cast<size_t>(l.end - l.next) < size) {
        // The rest of the old block goes to the lists of the sizes it fits.
        while (l.end - l.next >= static_cast<ptrdiff_t>(kGrain)) {
            size_t c = static_cast<size_t>(l.end - l.next) / kGrain;
            if (c >= kClasses) c = kClasses - 1;
            *reinterpret_cast<void**>(l.next) = l.free[c];
            l.free[c] = l.next;
            l.next += c * kGrain;
        }
        // Large blocks are never given back: their small blocks live on in
        // the lists.
        char* b = static_cast<char*>(::operator new(kLarge));
        l.next = b;
        l.end = b + kLarge;
    }
    void* block = l.next;
    l.next += size;
    return block;
}
