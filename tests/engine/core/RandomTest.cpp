/*
 * The random source is checked for its bounds, for reaching both ends of an integer range, and for
 * repeating its sequence from the same seed. Seeds are fixed, so a run gives the same draws each
 * time.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds)
{
    engine::Random r(42);
    bool sawMin = false;
    bool sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i)
    {
        // The upper bound is excluded for integers, so the draws are -2 to 2.
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawMin = sawMin || v == -2;
        sawMaxMinusOne = sawMaxMinusOne || v == 2;
        const float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its minimum";
    // A reversed range also gives its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence)
{
    engine::Random a(9);
    engine::Random b(9);
    engine::Random c(10);
    bool differs = false;
    for (int i = 0; i < 100; ++i)
    {
        const uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Once a difference is found, the short circuit stops drawing from c, which no longer
        // matters.
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
}
