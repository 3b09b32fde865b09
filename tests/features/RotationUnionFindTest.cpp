#include "RotationUnionFind.h"

#include <gtest/gtest.h>

#include <random>

TEST(RotationUnionFind, ResetMakesSingletonsAndSeedsTheGenerator) {
    RotationUnionFind uf;
    uf.parent = {4, 4, 4};
    uf.offset = {1.0, 2.0, 3.0};
    uf.Reset(5);
    ASSERT_EQ(uf.parent.size(), 5u);
    ASSERT_EQ(uf.offset.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(uf.parent[k], k);
        EXPECT_EQ(uf.offset[k], 0.0);
        EXPECT_EQ(uf.Find(k), k);
    }
    EXPECT_EQ(uf.state, 1588444912u);
    uf.Reset(0);
    EXPECT_TRUE(uf.parent.empty());
    EXPECT_TRUE(uf.offset.empty());
}

// The generator is the minimal standard one; the standard library's minstd_rand is
// the same recurrence and serves as an independent reference.
TEST(RotationUnionFind, AdvanceFollowsTheMinimalStandardGenerator) {
    RotationUnionFind uf;
    uf.Reset(1);
    std::minstd_rand reference(1588444912u);
    for (int step = 0; step < 10000; ++step) {
        const uint32_t expected = static_cast<uint32_t>(reference());
        ASSERT_EQ(uf.Advance(), expected) << "step " << step;
        ASSERT_EQ(uf.state, expected);
    }
    // Seeded with 1, the 10000th value of the minimal standard generator is 399268537.
    uf.state = 1;
    uint32_t value = 0;
    for (int step = 0; step < 10000; ++step) value = uf.Advance();
    EXPECT_EQ(value, 399268537u);
}

TEST(RotationUnionFind, FindCompressesAndComposesOffsets) {
    // Chain 0 -> 1 -> 2 -> 3 (root); the offsets are chosen so that the order of the
    // additions shows: nearest the root first gives 1 + (1e-16 + 1e-16) != 1.
    RotationUnionFind uf;
    uf.Reset(5);
    uf.parent = {1, 2, 3, 3, 4};
    uf.offset = {1.0, 1e-16, 1e-16, 0.0, 0.0};
    EXPECT_EQ(uf.Find(0), 3);
    EXPECT_EQ(uf.parent[0], 3);
    EXPECT_EQ(uf.parent[1], 3);
    EXPECT_EQ(uf.parent[2], 3);
    EXPECT_EQ(uf.offset[2], 1e-16);
    EXPECT_EQ(uf.offset[1], 2e-16);
    EXPECT_EQ(uf.offset[0], 1.0 + (1e-16 + 1e-16));
    EXPECT_NE(uf.offset[0], 1.0);
    // A second Find changes nothing; the separate root stays alone.
    EXPECT_EQ(uf.Find(0), 3);
    EXPECT_EQ(uf.offset[0], 1.0 + (1e-16 + 1e-16));
    EXPECT_EQ(uf.Find(4), 4);
    EXPECT_EQ(uf.offset[4], 0.0);
}

TEST(RotationUnionFind, FindOnAVeryLongChainDoesNotExhaustTheStack) {
    const int n = 1000000;
    RotationUnionFind uf;
    uf.Reset(n);
    for (int k = 0; k + 1 < n; ++k) {
        uf.parent[k] = k + 1;
        uf.offset[k] = 0.5;
    }
    EXPECT_EQ(uf.Find(0), n - 1);
    EXPECT_EQ(uf.offset[0], 0.5 * (n - 1));
    EXPECT_EQ(uf.offset[n - 2], 0.5);
    EXPECT_EQ(uf.parent[n / 2], n - 1);
}
