#include <gtest/gtest.h>

#include <vector>

#include "IntersectLineTriangle.h"

namespace {

using P3 = Point<double, 3>;

// Triangle in z = 1, counter-clockwise seen from +z (normal +z).
const P3 A(0, 0, 1), B(2, 0, 1), C(0, 2, 1);

TEST(IntersectLineTriangleTest, HitTable) {
    struct Row {
        const char* what;
        P3 linePoint;
        bool hit;
    };
    const std::vector<Row> rows = {
        {"interior", {0.5, 0.5, -3}, true}, {"corner", {0, 0, -3}, true},
        {"edge point", {1, 0, -3}, true},   {"hypotenuse point", {1, 1, -3}, true},
        {"outside", {1.5, 1.5, -3}, false}, {"outside below", {-0.1, 0.5, -3}, false},
    };
    for (const Row& row : rows) {
        double t = -1.0;
        bool entering = true;
        EXPECT_EQ(IntersectLineTriangle(row.linePoint, P3(0, 0, 1), A, B, C, 1e-6, t, entering), row.hit) << row.what;
        // t and the flag are written whenever the plane is hit, inside or not.
        EXPECT_DOUBLE_EQ(t, 4.0) << row.what;
        EXPECT_FALSE(entering) << row.what;  // along the normal: leaving
    }
}

TEST(IntersectLineTriangleTest, SwappedCornersGiveSameTAndOppositeFlag) {
    double t1, t2;
    bool e1, e2;
    ASSERT_TRUE(IntersectLineTriangle(P3(0.3, 0.4, 5), P3(0, 0, -1), A, B, C, 1e-6, t1, e1));
    ASSERT_TRUE(IntersectLineTriangle(P3(0.3, 0.4, 5), P3(0, 0, -1), A, C, B, 1e-6, t2, e2));
    EXPECT_DOUBLE_EQ(t1, 4.0);
    EXPECT_EQ(t1, t2);
    EXPECT_TRUE(e1);
    EXPECT_FALSE(e2);
}

TEST(IntersectLineTriangleTest, DegenerateOrParallelNeverHits) {
    double t = -7.0;
    bool entering = false;
    // Collinear corners: |n| = 0 < eps.
    EXPECT_FALSE(
        IntersectLineTriangle(P3(1, 0, -1), P3(0, 0, 1), P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), 1e-6, t, entering));
    // Tiny triangle: |n| = 1e-8 < eps.
    EXPECT_FALSE(IntersectLineTriangle(P3(0, 0, -1), P3(0, 0, 1), P3(0, 0, 0), P3(1e-4, 0, 0), P3(0, 1e-4, 0), 1e-6, t,
                                       entering));
    // Line in the triangle's plane.
    EXPECT_FALSE(IntersectLineTriangle(P3(-1, 0.5, 1), P3(1, 0, 0), A, B, C, 1e-6, t, entering));
    EXPECT_EQ(t, -7.0);
}

}  // namespace
