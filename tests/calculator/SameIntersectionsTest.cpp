/*
 * Feeds pairs of LineHit lists to SameIntersections and checks when they count as the same: equal
 * length, equal flags, and parameters no further apart than the tolerance, compared position by
 * position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SameIntersections.h"

namespace {

TEST(SameIntersectionsTest, Table) {
    using Hits = std::vector<LineHit>;
    const Hits probe = {{1.0, true}, {2.5, false}, {4.0, true}, {6.0, false}};
    struct Row {
        const char* what;
        Hits other;
        double tolerance;
        bool same;
    };
    // The exact-tolerance row uses values that doubles hold exactly: 1.5 - 1.0 is 0.5, so the
    // bound itself must be accepted.
    const std::vector<Row> rows = {
        {"identical", probe, 0.0, true},
        {"within tolerance", {{1.0625, true}, {2.4375, false}, {4.0, true}, {6.0625, false}}, 0.1, true},
        {"exactly at tolerance", {{1.5, true}, {2.5, false}, {4.0, true}, {6.0, false}}, 0.5, true},
        {"one beyond tolerance", {{1.0, true}, {2.5, false}, {4.0, true}, {6.5, false}}, 0.25, false},
        {"one flag differs", {{1.0, true}, {2.5, true}, {4.0, true}, {6.0, false}}, 1.0, false},
        {"shorter", {{1.0, true}, {2.5, false}}, 10.0, false},
        {"longer", {{1.0, true}, {2.5, false}, {4.0, true}, {6.0, false}, {7, true}}, 10.0, false},
        {"a NaN parameter", {{1.0, true}, {NAN, false}, {4.0, true}, {6.0, false}}, 1e300, false},
        {"order matters", {{4.0, true}, {6.0, false}, {1.0, true}, {2.5, false}}, 1.0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SameIntersections(probe, row.other, row.tolerance), row.same) << row.what;
        // The swapped call demands symmetry, so a length mismatch is met with either list as the
        // shorter one.
        EXPECT_EQ(SameIntersections(row.other, probe, row.tolerance), row.same) << row.what;
    }
    EXPECT_TRUE(SameIntersections({}, {}, 0.0));
    EXPECT_FALSE(SameIntersections({}, probe, 1e300));
}

}  // namespace
