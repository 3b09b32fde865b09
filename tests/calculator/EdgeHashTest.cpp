#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

#include "EdgeHash.h"
#include "EdgeSet.h"

namespace {

TEST(EdgeHashTest, KnownFnv1aValuesTable) {
    struct Row {
        std::int32_t a, b;
        std::uint64_t hash;  // FNV-1a 64 over the bytes of (a << 31) + b, computed independently
    };
    const std::vector<Row> rows = {
        {0, 0, 0xa8c7f832281a39c5ULL},
        {0, 1, 0x89cd31291d2aefa4ULL},
        {1, 2, 0x3e2f1b82e5adff87ULL},
        {3, 5, 0x054e564bef58b531ULL},
        {1000000, 2000000, 0xc9f5d1bbbd7ad773ULL},
        {-1, -1, 0xe0ed7cfc044efabdULL},
        {2147483647, 2147483647, 0x8cf55a8bfca3f4fdULL},
    };
    for (const Row& row : rows) EXPECT_EQ(EdgeHash(EdgeKey{row.a, row.b}), row.hash) << row.a << "," << row.b;
}

TEST(EdgeHashTest, KeyPutsTheSmallerIndexFirst) {
    const EdgeKey forward = MakeEdgeKey(3, 5), backward = MakeEdgeKey(5, 3);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(backward.a, 3);
    EXPECT_EQ(backward.b, 5);
    EXPECT_FALSE(MakeEdgeKey(3, 5) == MakeEdgeKey(3, 6));
}

TEST(EdgeSetTest, BehavesAsAnUnorderedSetOfKeys) {
    // Random keys with many repeats, a small hint so that the table grows several times, and the
    // key whose bit pattern the table uses internally for empty slots.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> index(0, 3000);
    EdgeSet set(4, 3001);
    struct KeyHash {
        std::size_t operator()(const EdgeKey& key) const { return EdgeHash(key); }
    };
    std::unordered_set<EdgeKey, KeyHash> reference;
    for (int i = 0; i < 200000; ++i) {
        const EdgeKey key = i % 1000 == 0 ? EdgeKey{-1, -1} : MakeEdgeKey(index(random), index(random));
        ASSERT_EQ(set.Insert(key), reference.insert(key).second) << i;
    }
    EXPECT_EQ(set.Size(), reference.size());
    for (const EdgeKey& key : reference) EXPECT_TRUE(set.Contains(key));
    EXPECT_FALSE(set.Contains(EdgeKey{3001, 3002}));
}

TEST(EdgeSetTest, FanOfOneVertexAndIndicesBeyondTheHintGrowTheirTable) {
    // 100000 edges of vertex 0 (all in one index range), indices far beyond the point count
    // given, and negative indices: every key once.
    EdgeSet set(16, 10);
    for (int i = 1; i <= 100000; ++i) ASSERT_TRUE(set.Insert(MakeEdgeKey(0, i)));
    for (int i = 1; i <= 100000; ++i) ASSERT_FALSE(set.Insert(MakeEdgeKey(i, 0)));
    EXPECT_TRUE(set.Insert(MakeEdgeKey(2000000000, 2000000001)));
    EXPECT_FALSE(set.Insert(MakeEdgeKey(2000000001, 2000000000)));
    EXPECT_TRUE(set.Insert(MakeEdgeKey(-5, 7)));
    EXPECT_FALSE(set.Insert(MakeEdgeKey(7, -5)));
    EXPECT_EQ(set.Size(), 100002u);
    EXPECT_TRUE(set.Contains(MakeEdgeKey(99999, 0)));
    EXPECT_FALSE(set.Contains(MakeEdgeKey(1, 2)));
}

TEST(EdgeSetTest, ClearedSetBehavesAsANewOne) {
    // A set filled (with grown tables and the empty-slot pattern) and cleared to other sizes
    // forgets every key; each round matches a new set of the same sizes insertion by insertion.
    struct Round {
        std::size_t hint;
        std::size_t pointCount;
        int indexRange;
    };
    const std::vector<Round> rounds = {
        {4, 20000, 20000}, {4, 20000, 20000}, {64, 10, 9000}, {100000, 50000, 50000}, {4, 3, 3}};
    std::mt19937 random(5);
    EdgeSet reused;
    for (const Round& round : rounds) {
        reused.Clear(round.hint, round.pointCount);
        EdgeSet fresh(round.hint, round.pointCount);
        EXPECT_EQ(reused.Size(), 0u);
        EXPECT_FALSE(reused.Contains(EdgeKey{-1, -1}));
        EXPECT_FALSE(reused.Contains(MakeEdgeKey(0, 1)));
        std::uniform_int_distribution<int> index(0, round.indexRange - 1);
        for (int i = 0; i < 30000; ++i) {
            const EdgeKey key = i % 997 == 0 ? EdgeKey{-1, -1} : MakeEdgeKey(index(random), index(random));
            ASSERT_EQ(reused.Insert(key), fresh.Insert(key)) << round.pointCount << " " << i;
        }
        EXPECT_EQ(reused.Size(), fresh.Size());
    }
}

}  // namespace
