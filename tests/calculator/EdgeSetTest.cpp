#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "EdgeHash.h"
#include "EdgeSet.h"

namespace {

struct KeyHash {
    std::size_t operator()(const EdgeKey& key) const { return EdgeHash(key); }
};

// A sequence of keys to insert, and the sizes the set is made with.
struct KeyCase {
    std::string what;
    std::size_t hint;
    std::size_t pointCount;
    std::vector<EdgeKey> keys;
};

std::vector<KeyCase> KeyCases() {
    std::mt19937 random(11);
    std::vector<KeyCase> cases;

    {  // Edges of a strip of triangles in mesh order, every inner edge twice.
        KeyCase c{"strip in mesh order", 0, 0, {}};
        const int width = 300, rows = 40;
        for (int row = 0; row + 1 < rows; ++row)
            for (int column = 0; column + 1 < width; ++column) {
                const int p = row * width + column, q = p + 1, r = p + width, s = r + 1;
                for (const auto& edge : {std::make_pair(p, r), std::make_pair(r, s), std::make_pair(s, p),
                                         std::make_pair(p, s), std::make_pair(s, q), std::make_pair(q, p)})
                    c.keys.push_back(MakeEdgeKey(edge.first, edge.second));
            }
        c.hint = c.keys.size() * 2 / 3;
        c.pointCount = width * rows;
        cases.push_back(c);
        // The same edges in random order.
        KeyCase shuffled = c;
        shuffled.what = "strip in random order";
        std::shuffle(shuffled.keys.begin(), shuffled.keys.end(), random);
        cases.push_back(shuffled);
    }
    {  // Fans: one point joined to thousands of larger and of smaller indices, each edge twice,
       // so that its bucket fills and the rest of its keys go to the table.
        KeyCase c{"fans of points 0 and 7000", 24000, 10001, {}};
        for (int round = 0; round < 2; ++round)
            for (int i = 1; i <= 6000; ++i) {
                c.keys.push_back(MakeEdgeKey(0, i));
                c.keys.push_back(MakeEdgeKey(7000, i));
            }
        cases.push_back(c);
    }
    {  // Keys that have no bucket or whose b has no slot value: negative indices, indices beyond
       // the point count and the hint, b = -1, the table's empty pattern (-1, -1), the extremes,
       // and keys whose first index is the larger (not made by MakeEdgeKey), all twice.
        KeyCase c{"keys beyond the buckets", 64, 50, {}};
        const std::vector<EdgeKey> special = {
            {-1, -1},
            {-5, 7},
            {7, -5},
            {3, -1},
            {-1, 3},
            {INT_MIN, INT_MAX},
            {INT_MAX, INT_MIN},
            {INT_MAX, INT_MAX},
            {INT_MIN, INT_MIN},
            {0, INT_MAX},
            {49, 50},
            {50, 51},
            {2000000000, 2000000001},
            {5, 3},
            {3, 5},
            {0, 0},
            {49, 49},
            {0, -2147483647},
        };
        for (int round = 0; round < 2; ++round)
            for (const EdgeKey& key : special) c.keys.push_back(key);
        std::uniform_int_distribution<int> index(-100, 200);
        for (int i = 0; i < 20000; ++i) c.keys.push_back(EdgeKey{index(random), index(random)});
        cases.push_back(c);
    }
    {  // Random keys over few points: buckets fill up, the table grows several times.
        KeyCase c{"dense random keys", 4, 300, {}};
        std::uniform_int_distribution<int> index(0, 299);
        for (int i = 0; i < 100000; ++i) c.keys.push_back(MakeEdgeKey(index(random), index(random)));
        cases.push_back(c);
    }
    {  // Larger indices that start at the same slot of one bucket (long probes inside it).
        KeyCase c{"one start slot in one bucket", 8, 100, {}};
        std::vector<int> sameStart;
        for (int b = 0; sameStart.size() < 12; ++b) {
            const std::uint32_t value = static_cast<std::uint32_t>(b) + 1;
            if ((value * 0x9E3779B9u) >> 29 == 0) sameStart.push_back(b);
        }
        for (int round = 0; round < 2; ++round)
            for (const int b : sameStart) c.keys.push_back(EdgeKey{7, b});
        cases.push_back(c);
    }
    {  // No buckets at all (no points given): every key goes to the table.
        KeyCase c{"no buckets", 16, 0, {}};
        std::uniform_int_distribution<int> index(0, 1000);
        for (int i = 0; i < 5000; ++i) c.keys.push_back(MakeEdgeKey(index(random), index(random)));
        cases.push_back(c);
    }
    return cases;
}

// Inserts the case's keys into set, each answer compared with that of an unordered set, and
// then asks Contains for every key and for keys never inserted.
void ExpectSetBehaviour(EdgeSet& set, const KeyCase& c) {
    std::unordered_set<EdgeKey, KeyHash> reference;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        ASSERT_EQ(set.Insert(c.keys[i]), reference.insert(c.keys[i]).second)
            << c.what << ", key " << i << " (" << c.keys[i].a << ", " << c.keys[i].b << ")";
    EXPECT_EQ(set.Size(), reference.size()) << c.what;
    for (const EdgeKey& key : reference) ASSERT_TRUE(set.Contains(key)) << c.what << " " << key.a << "," << key.b;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> index(-200, 20000);
    for (int i = 0; i < 2000; ++i) {
        const EdgeKey key{index(random), index(random)};
        ASSERT_EQ(set.Contains(key), reference.count(key) == 1) << c.what << " " << key.a << "," << key.b;
    }
}

TEST(EdgeSetTest, AnswersAsAnUnorderedSetOnEveryKindOfKey) {
    for (const KeyCase& c : KeyCases()) {
        EdgeSet set(c.hint, c.pointCount);
        ExpectSetBehaviour(set, c);
    }
}

TEST(EdgeSetTest, ClearedSetAnswersAsANewOneInEveryCase) {
    // One set through all cases, twice over (its storage then comes from larger and smaller
    // earlier uses): each round answers as a new set does.
    EdgeSet reused;
    const std::vector<KeyCase> cases = KeyCases();
    for (int round = 0; round < 2; ++round)
        for (const KeyCase& c : cases) {
            reused.Clear(c.hint, c.pointCount);
            EXPECT_EQ(reused.Size(), 0u);
            for (const EdgeKey& key : c.keys) ASSERT_FALSE(reused.Contains(key)) << c.what;
            ExpectSetBehaviour(reused, c);
        }
}

}  // namespace
