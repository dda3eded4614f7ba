#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "runtime/derivpool.h"

// The request of a bucket that cannot be had must come back as NULL under
// the address sanitizer as well.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// The bucket header is two link words; on the targets we build for that is
// already a multiple of the object alignment, so it is not padded.
static_assert(2 * sizeof(void*) % alignof(double) == 0, "header needs padding here");
const size_t kHeader = 2 * sizeof(void*);

void** headerOf(void* firstObject) { return (void**)((char*)firstObject - kHeader); }

struct Pool : ::testing::Test {
    void TearDown() override { ad_tavo_deriv_final(); }
};

TEST_F(Pool, DefaultsGivePointerSizedAlignedObjectsAndThousandPerBucket) {
    ad_tavo_deriv_init(0, 0);
    std::vector<char*> objs;
    for (int k = 0; k < 1001; k++) {
        objs.push_back((char*)ad_tavo_deriv_alloc());
        ASSERT_NE(objs.back(), nullptr);
        // Each object must hold a free-list link without touching its neighbour.
        std::memset(objs.back(), 0xA5, sizeof(void*));
    }
    size_t stride = objs[1] - objs[0];
    EXPECT_GE(stride, sizeof(void*));
    EXPECT_EQ(stride % alignof(double), 0u);
    for (int k = 0; k < 1000; k++) {
        EXPECT_EQ((uintptr_t)objs[k] % alignof(double), 0u);
        if (k > 0) {
            EXPECT_EQ(objs[k], objs[k - 1] + stride) << k;
        }
    }
    // The 1001st object starts a second bucket that links back to the first.
    void** second = headerOf(objs[1000]);
    void** first = headerOf(objs[0]);
    EXPECT_EQ(second[0], (void*)first);
    EXPECT_EQ(second[1], nullptr);
    EXPECT_EQ(first[0], nullptr);
    EXPECT_EQ(first[1], (void*)second);
}

TEST_F(Pool, SizesAreRoundedUpToAlignment) {
    struct Case {
        int size;
        size_t stride;
    };
    const size_t p = sizeof(void*) > alignof(double) ? sizeof(void*) : alignof(double);
    for (Case c : {Case{1, p}, Case{4, p}, Case{12, (12 + p - 1) / p * p}, Case{24, 24}, Case{-5, p}}) {
        ad_tavo_deriv_init(c.size, 3);
        char* a = (char*)ad_tavo_deriv_alloc();
        char* b = (char*)ad_tavo_deriv_alloc();
        char* d = (char*)ad_tavo_deriv_alloc();
        char* e = (char*)ad_tavo_deriv_alloc(); // bucket of 3 is full: a new one
        EXPECT_EQ((size_t)(b - a), c.stride) << c.size;
        EXPECT_EQ((size_t)(d - b), c.stride) << c.size;
        EXPECT_EQ(headerOf(e)[0], (void*)headerOf(a)) << c.size;
        std::memset(d, 0, c.stride); // the whole last object is ours
        ad_tavo_deriv_final();
    }
}

TEST_F(Pool, FreedObjectsAreReusedLastInFirstOut) {
    ad_tavo_deriv_init(16, 10);
    void* a = ad_tavo_deriv_alloc();
    void* b = ad_tavo_deriv_alloc();
    ad_tavo_deriv_free(a);
    EXPECT_EQ(ad_tavo_deriv_alloc(), a);

    ad_tavo_deriv_free(a);
    ad_tavo_deriv_free(b);
    EXPECT_EQ(ad_tavo_deriv_alloc(), b);
    EXPECT_EQ(ad_tavo_deriv_alloc(), a);
    // With the free list empty, fresh objects come next.
    void* c = ad_tavo_deriv_alloc();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    ad_tavo_deriv_free(nullptr); // ignored, like free(NULL)
    EXPECT_NE(ad_tavo_deriv_alloc(), nullptr);
}

TEST_F(Pool, AllocWithoutInitUsesDefaults) {
    char* a = (char*)ad_tavo_deriv_alloc();
    char* b = (char*)ad_tavo_deriv_alloc();
    ASSERT_NE(a, nullptr);
    EXPECT_GE((size_t)(b - a), sizeof(void*));
    std::set<void*> seen;
    seen.insert(a);
    seen.insert(b);
    for (int k = 2; k < 1001; k++) EXPECT_TRUE(seen.insert(ad_tavo_deriv_alloc()).second);
}

TEST_F(Pool, FinalResetsSoThePoolCanStartAgain) {
    ad_tavo_deriv_final(); // before any init: nothing happens
    ad_tavo_deriv_init(8, 2);
    void* a = ad_tavo_deriv_alloc();
    ad_tavo_deriv_alloc();
    ad_tavo_deriv_alloc();
    ad_tavo_deriv_free(a);
    ad_tavo_deriv_final();
    ad_tavo_deriv_final(); // twice in a row: nothing the second time

    // The old free list points into released memory; a new pool must not use it.
    ad_tavo_deriv_init(32, 4);
    char* x = (char*)ad_tavo_deriv_alloc();
    char* y = (char*)ad_tavo_deriv_alloc();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(y - x, 32);
    std::memset(x, 0, 32);
    ad_tavo_deriv_final();

    // After final, alloc starts a default pool of its own.
    EXPECT_NE(ad_tavo_deriv_alloc(), nullptr);
}

TEST_F(Pool, BucketThatCannotBeHadGivesNull) {
    ad_tavo_deriv_init(INT_MAX, INT_MAX);
    EXPECT_EQ(ad_tavo_deriv_alloc(), nullptr);
    EXPECT_EQ(ad_tavo_deriv_alloc(), nullptr);
    ad_tavo_deriv_final();
    ad_tavo_deriv_init(0, 0);
    EXPECT_NE(ad_tavo_deriv_alloc(), nullptr);
}

} // namespace
