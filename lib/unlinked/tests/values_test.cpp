// Numbers as objects: equality, hash values, and hash tables that hold them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "lib/HashTable.h"
#include "lib/unlinked/Values.h"

// Negative numbers and NaN stay in range and are found again (NaN equals
// nothing, itself included).
TEST(HashTable, NegativeNumbersAreFoundAgain) {
    HashTable t(7);
    t.add(new Integer(-5));
    t.add(new Integer(INT_MIN));
    t.add(new Double(-2.9));
    t.add(new Double(NAN));
    t.add(new Double(-1e300));
    Integer m5(-5), mn(INT_MIN);
    Double d(-2.9), big(-1e300), nan(NAN);
    EXPECT_NE(t.find(&m5, 0), nullptr);
    EXPECT_NE(t.find(&mn, 0), nullptr);
    EXPECT_NE(t.find(&d, 0), nullptr);
    EXPECT_NE(t.find(&big, 0), nullptr);
    EXPECT_EQ(t.find(&nan, 0), nullptr);
}

TEST(Values, EqualityAndHash) {
    Integer a(5), b(5), c(6);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.hashValue(), 5);
    EXPECT_EQ(Double(2.9).hashValue(), 2);
    EXPECT_EQ(Double(-2.9).hashValue(), -2);
    EXPECT_EQ(Double(NAN).hashValue(), 0);
    EXPECT_TRUE(Double(1.5) == Double(1.5));
    EXPECT_FALSE(Double(NAN) == Double(NAN));
    EXPECT_FALSE(Integer(1) == Double(1.0)); // different class codes
    EXPECT_TRUE(Dual(1, 2) == Dual(1, 2));
    EXPECT_FALSE(Dual(1, 2) == Dual(1, 3));
}
