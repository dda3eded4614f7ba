#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "run-map.h"

// The "assoc" model's header text, as the translator writes it.
typedef double DERIV_TYPE;
typedef struct {
    double grad[3];
} DERIV_OBJ_TYPE;
#define AD_INIT_MAP() ad_map_init(sizeof(DERIV_OBJ_TYPE), 0, 0, 0)
#define AD_CLEANUP_MAP() ad_map_cleanup()
#define AD_GET_DERIV_OBJ(x) ((DERIV_OBJ_TYPE*)ad_map_get(&(x)))
#define AD_FREE_DERIV_OBJ(x) ad_map_free(x)
#define DERIV_val(a) (a)
#define DERIV_grad(a) ((void*)AD_GET_DERIV_OBJ(a)->grad)

namespace {

struct RunMap : ::testing::Test {
    void TearDown() override { ad_map_cleanup(); }
};

TEST_F(RunMap, ObjectsAreZeroFilledPerKeyAndStable) {
    AD_INIT_MAP();
    DERIV_TYPE x = 1.0, y = 2.0;
    AD_GET_DERIV_OBJ(x)->grad[0] = 5.0;
    EXPECT_EQ(AD_GET_DERIV_OBJ(y)->grad[0], 0.0);
    EXPECT_EQ(AD_GET_DERIV_OBJ(x)->grad[0], 5.0);
    EXPECT_NE(AD_GET_DERIV_OBJ(x), AD_GET_DERIV_OBJ(y));
    double* g = (double*)DERIV_grad(x);
    EXPECT_EQ(g[0], 5.0);
    EXPECT_EQ(DERIV_val(x), 1.0);
}

TEST_F(RunMap, ManyKeysSurviveGrowthAndFreeing) {
    AD_INIT_MAP();
    std::vector<double> vals(5000);
    std::vector<DERIV_OBJ_TYPE*> objs;
    for (size_t k = 0; k < vals.size(); k++) {
        objs.push_back(AD_GET_DERIV_OBJ(vals[k]));
        ASSERT_NE(objs.back(), nullptr);
        objs.back()->grad[2] = (double)k;
    }
    // Free every other key, then look all up again: the survivors keep their
    // objects and values, the freed ones come back new and zero-filled.
    for (size_t k = 0; k < vals.size(); k += 2) AD_FREE_DERIV_OBJ(&vals[k]);
    for (size_t k = 0; k < vals.size(); k++) {
        DERIV_OBJ_TYPE* o = AD_GET_DERIV_OBJ(vals[k]);
        if (k % 2) {
            EXPECT_EQ(o, objs[k]);
            EXPECT_EQ(o->grad[2], (double)k);
        } else {
            EXPECT_EQ(o->grad[2], 0.0);
        }
    }
    // Churn: many frees and re-creations must not exhaust the table.
    for (int round = 0; round < 20; round++)
        for (size_t k = 0; k < vals.size(); k++) {
            AD_FREE_DERIV_OBJ(&vals[k]);
            ASSERT_NE(AD_GET_DERIV_OBJ(vals[k]), nullptr);
        }
}

// A range forgets the keys inside it, whatever their alignment, and none
// outside; a range much larger than the table is found among the slots.
TEST_F(RunMap, RangesStartAgainAtZero) {
    AD_INIT_MAP();
    struct {
        double a[4];
        float f;
        char pad[3];
        double after;
    } s;
    char* base = (char*)&s;
    for (int k = 0; k < 4; k++) AD_GET_DERIV_OBJ(s.a[k])->grad[0] = 1.0 + k;
    AD_GET_DERIV_OBJ(s.f)->grad[0] = 7.0;
    AD_GET_DERIV_OBJ(s.after)->grad[0] = 9.0;
    ((DERIV_OBJ_TYPE*)ad_map_get(base + 3))->grad[0] = 4.0; // an odd key
    ad_map_free_range(&s.a[1], (char*)&s.after - (char*)&s.a[1]);
    EXPECT_EQ(AD_GET_DERIV_OBJ(s.a[0])->grad[0], 1.0);
    EXPECT_EQ(((DERIV_OBJ_TYPE*)ad_map_get(base + 3))->grad[0], 4.0);
    for (int k = 1; k < 4; k++) EXPECT_EQ(AD_GET_DERIV_OBJ(s.a[k])->grad[0], 0.0);
    EXPECT_EQ(AD_GET_DERIV_OBJ(s.f)->grad[0], 0.0);
    EXPECT_EQ(AD_GET_DERIV_OBJ(s.after)->grad[0], 9.0);
    ad_map_free_range(base, 4);
    EXPECT_EQ(((DERIV_OBJ_TYPE*)ad_map_get(base + 3))->grad[0], 0.0);

    std::vector<double> big(100000);
    for (size_t k = 0; k < 10; k++) AD_GET_DERIV_OBJ(big[k * 1000])->grad[1] = 2.0;
    AD_GET_DERIV_OBJ(s.after)->grad[1] = 3.0;
    ad_map_free_range(big.data(), big.size() * sizeof big[0]);
    for (size_t k = 0; k < 10; k++) EXPECT_EQ(AD_GET_DERIV_OBJ(big[k * 1000])->grad[1], 0.0);
    EXPECT_EQ(AD_GET_DERIV_OBJ(s.after)->grad[1], 3.0);
    ad_map_free_range(nullptr, 8);
    ad_map_free_range(&s, 0);

    // Storage calloc hands out again starts with zero derivatives.
    double* p = (double*)ad_map_calloc(4, sizeof(double));
    ASSERT_NE(p, nullptr);
    AD_GET_DERIV_OBJ(p[2])->grad[0] = 5.0;
    free(p);
    double* q = (double*)ad_map_calloc(4, sizeof(double));
    ASSERT_NE(q, nullptr);
    for (int k = 0; k < 4; k++) EXPECT_EQ(AD_GET_DERIV_OBJ(q[k])->grad[0], 0.0);
    free(q);
}

TEST_F(RunMap, EdgesOfTheLifecycle) {
    double x = 0;
    EXPECT_EQ(ad_map_get(&x), nullptr) << "no map before init";
    ad_map_free(&x); // nothing to forget
    ad_map_cleanup();

    AD_INIT_MAP();
    ad_map_free(&x); // absent key
    DERIV_OBJ_TYPE* o = AD_GET_DERIV_OBJ(x);
    ASSERT_NE(o, nullptr);
    std::memset(o, 0xff, sizeof *o);
    AD_CLEANUP_MAP();
    EXPECT_EQ(ad_map_get(&x), nullptr) << "no map after cleanup";

    // init again, and init over a live map, start empty.
    AD_INIT_MAP();
    AD_GET_DERIV_OBJ(x)->grad[1] = 3.0;
    AD_INIT_MAP();
    EXPECT_EQ(AD_GET_DERIV_OBJ(x)->grad[1], 0.0);
    EXPECT_EQ(ad_map_get(nullptr), nullptr);
}

} // namespace
