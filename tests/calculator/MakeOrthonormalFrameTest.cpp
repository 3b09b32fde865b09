/*
 * Checks the frame built around a unit direction w, first against exact results for the coordinate
 * axes, then by its properties over 50 generated directions: u and v have length 1, are
 * perpendicular, and Cross(u, v) gives back w.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MakeOrthonormalFrame.h"

namespace {

using P3 = Point<double, 3>;

TEST(MakeOrthonormalFrameTest, AxisDirectionsTable) {
    struct Row {
        P3 w, u, v;
    };
    const std::vector<Row> rows = {
        {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  // c0 and c1 tie at length 1: c0 wins
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // c0 = 0: c1 wins
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // c0 and c2 tie: c0 wins
    };
    for (const Row& row : rows) {
        P3 u, v;
        MakeOrthonormalFrame(u, v, row.w);
        for (int i = 0; i < 3; ++i) {
            // Exact comparison works here because the inputs hold just 0 and 1, so nothing is
            // rounded. A component of -0.0 also passes, as it compares equal to 0.0.
            EXPECT_EQ(u[i], row.u[i]);
            EXPECT_EQ(v[i], row.v[i]);
        }
    }
}

TEST(MakeOrthonormalFrameTest, RightHandedOrthonormalForAnyUnitDirection) {
    for (int k = 0; k < 50; ++k) {
        const P3 w = Normalized(P3(std::sin(k * 1.3), std::cos(k * 0.7), std::sin(k * 2.1 + 0.4)));
        P3 u, v;
        MakeOrthonormalFrame(u, v, w);
        EXPECT_NEAR(SquaredLength(u), 1.0, 1e-14);
        EXPECT_NEAR(SquaredLength(v), 1.0, 1e-14);
        EXPECT_NEAR(Dot(u, w), 0.0, 1e-14);
        EXPECT_NEAR(Dot(u, v), 0.0, 1e-14);
        const P3 uv = Cross(u, v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(uv[i], w[i], 1e-14);
        P3 u2, v2;
        MakeOrthonormalFrame(u2, v2, w);  // the same direction, the same frame
        EXPECT_EQ(u2[0], u[0]);
        EXPECT_EQ(v2[2], v[2]);
    }
}

}  // namespace
