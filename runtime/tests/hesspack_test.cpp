/*
 * Checks that a packed lower triangle is spread into a full symmetric square, in double and in
 * float. The unpackers take no dimension argument, so each test sets the global hess_size_1 before
 * calling them, and cells prefilled with -1 reveal what was written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/hesspack.h"

// The header only declares this variable extern, so the test program has to define it to link.
int hess_size_1;

TEST(HessPack, UnpacksLowerTriangleIntoSymmetricMatrix) {
    hess_size_1 = 3;
    // Packed rows: (a) (b c) (d e f).
    double packed[] = {1, 2, 3, 4, 5, 6};
    std::vector<double> square(9, -1.0);
    ad_unlinearize_hessiand(packed, square.data());
    // Row 2 starts at packed index 2*3/2 = 3, so 4, 5, 6 fill cells 6 to 8, and 4 and 5 are
    // mirrored into cells 2 and 5.
    EXPECT_EQ(square, (std::vector<double>{1, 2, 4, 2, 3, 5, 4, 5, 6}));

    float packedf[] = {1, 2, 3, 4, 5, 6};
    std::vector<float> squaref(9, -1.0f);
    ad_unlinearize_hessians(packedf, squaref.data());
    EXPECT_EQ(squaref, (std::vector<float>{1, 2, 4, 2, 3, 5, 4, 5, 6}));
}

TEST(HessPack, OneByOneAndLargerDimensions) {
    hess_size_1 = 1;
    double one[] = {7};
    double sq1[] = {0, -1};
    ad_unlinearize_hessiand(one, sq1);
    EXPECT_EQ(sq1[0], 7);
    EXPECT_EQ(sq1[1], -1) << "wrote past the 1x1 matrix";

    const int n = 40;
    hess_size_1 = n;
    std::vector<double> packed(n * (n + 1) / 2);
    // Each entry holds its own index, so a wrong source offset shows up as a wrong value.
    for (size_t k = 0; k < packed.size(); k++) packed[k] = (double)k;
    std::vector<double> square(n * n, -1.0);
    ad_unlinearize_hessiand(packed.data(), square.data());
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++) {
            EXPECT_EQ(square[i * n + j], packed[i * (i + 1) / 2 + j]);
            EXPECT_EQ(square[j * n + i], packed[i * (i + 1) / 2 + j]);
        }
}

TEST(HessPack, EmptyOrNegativeDimensionWritesNothing) {
    for (int n : {0, -3}) {
        hess_size_1 = n;
        double packed[] = {1, 2, 3};
        double square[] = {-1, -1, -1};
        ad_unlinearize_hessiand(packed, square);
        float packedf[] = {1};
        float squaref[] = {-1};
        ad_unlinearize_hessians(packedf, squaref);
        EXPECT_EQ(square[0], -1);
        EXPECT_EQ(square[2], -1);
        EXPECT_EQ(squaref[0], -1);
    }
}
