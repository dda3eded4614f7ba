#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lib/OXRList.h"
#include "lib/OXRString.h"
#include "lib/SmallBlocks.h"

namespace {

// Live blocks of every size, from the lists and from the heap, released in
// an interleaved order and taken again: no two live blocks share a byte and
// each keeps what was written into it.
TEST(SmallBlocks, LiveBlocksAreDisjointAndKeepTheirBytes) {
    std::vector<std::pair<unsigned char*, size_t>> live;
    auto takeAll = [&](int round) {
        for (size_t size = 1; size <= SmallBlocks::kLargest + 40; size += 7) {
            unsigned char* b = static_cast<unsigned char*>(SmallBlocks::take(size));
            memset(b, (int)((size + round) & 0xff), size);
            live.push_back({b, size});
        }
    };
    auto check = [&](int round) {
        std::map<unsigned char*, size_t> spans;
        for (auto& [b, size] : live) {
            for (size_t i = 0; i < size; i++) ASSERT_EQ(b[i], (unsigned char)((size + round) & 0xff));
            spans[b] = size;
        }
        unsigned char* end = nullptr;
        for (auto& [b, size] : spans) {
            EXPECT_TRUE(end == nullptr || b >= end);
            end = b + size;
        }
    };
    takeAll(0);
    check(0);
    for (size_t i = 0; i < live.size(); i += 2) SmallBlocks::give(live[i].first, live[i].second);
    std::vector<std::pair<unsigned char*, size_t>> kept;
    for (size_t i = 1; i < live.size(); i += 2) kept.push_back(live[i]);
    for (auto& [b, size] : kept) memset(b, (int)((size + 1) & 0xff), size);
    live = kept;
    takeAll(1);
    check(1);
    for (auto& [b, size] : live) SmallBlocks::give(b, size);
}

// A released object's block serves the next object of its size (outside
// AddressSanitizer builds, which give every block back to the heap so that a
// use after release is still caught).
TEST(SmallBlocks, AReleasedObjectsBlockServesTheNextOfItsSize) {
    OXRString* a = new OXRString("first");
    void* was = a;
    delete a;
    OXRString* b = new OXRString("second");
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ((void*)b, was);
#else
    (void)was;
#endif
    EXPECT_STREQ(*b, "second");
    delete b;
}

// A string's text is released with the size it was made with, also after it
// was shortened in place or grew past the largest small block.
TEST(SmallBlocks, TextsShortenedOrGrownAreReleasedWhole) {
    std::vector<OXRString*> strings;
    for (int n = 1; n < 600; n += 13) {
        std::string t(n, 'a' + n % 26);
        OXRString* s = new OXRString(t.c_str());
        *s = t.substr(0, n / 3).c_str(); // in place
        *s += t.c_str();
        *s += 'z';
        strings.push_back(s);
        EXPECT_EQ(std::string(*s), t.substr(0, n / 3) + t + "z");
    }
    for (OXRString* s : strings) delete s;
    // The released blocks make the next strings whole.
    for (int n = 1; n < 600; n += 13) {
        std::string t(n, 'A' + n % 26);
        OXRString s(t.c_str());
        OXRString c(s);
        EXPECT_EQ(std::string(c), t);
    }
}

// List cells and their strings, made and released by the thousand on two
// threads, each with its own lists.
TEST(SmallBlocks, ListCellsOnTwoThreads) {
    auto work = [](int seed, bool* ok) {
        for (int round = 0; round < 3; round++) {
            OXRList list(LIST_OWNS_ELEMENTS);
            for (int i = 0; i < 2000; i++) list.add(new OXRString(std::to_string(seed + i).c_str()));
            int i = 0;
            bool same = true;
            for (Element* e = list.getHead(); e != nullptr; e = e->getNext(), i++)
                same =
                    same && std::string(*static_cast<OXRString*>(e->getData())) == std::to_string(seed + i);
            *ok = same && i == 2000;
        }
    };
    bool a = false, b = false;
    std::thread t(work, 1000000, &a);
    work(5000000, &b);
    t.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SmallBlocksDeathTest, AUseAfterReleaseIsCaughtUnderTheSanitizer) {
    EXPECT_DEATH(
        {
            OXRString* s = new OXRString("gone");
            delete s;
            volatile int n = s->length();
            (void)n;
        },
        "use-after-free");
}
#endif

} // namespace
