#include <gtest/gtest.h>

#include <vector>

#include "IntersectLinePlane.h"

namespace {

using P3 = Point<double, 3>;

TEST(IntersectLinePlaneTest, ParallelThresholdAndEnteringTable) {
    struct Row {
        P3 direction;
        bool hit;
        double t;
        bool entering;
    };
    // Plane z = 2 with normal +z, line from the origin.
    const double eps = 0.25;
    const std::vector<Row> rows = {
        {{0, 0, 1}, true, 2.0, false},        // along the normal: leaving
        {{0, 0, -1}, true, -2.0, true},       // against the normal: entering
        {{1, 0, 0.25}, true, 8.0, false},     // |den| exactly eps: not parallel
        {{1, 0, 0.2499}, false, 0.0, false},  // just below eps: parallel
        {{1, 0, 0}, false, 0.0, false},       // parallel
    };
    for (const Row& row : rows) {
        double t = -99.0;
        bool entering = !row.entering;
        const bool hit = IntersectLinePlane(P3(0, 0, 0), row.direction, P3(5, 5, 2), P3(0, 0, 1), eps, t, &entering);
        EXPECT_EQ(hit, row.hit);
        if (row.hit) {
            EXPECT_DOUBLE_EQ(t, row.t);
            EXPECT_EQ(entering, row.entering);
        } else {
            EXPECT_EQ(t, -99.0);  // nothing written
        }
    }
}

TEST(IntersectLinePlaneTest, EnteringOutputIsOptional) {
    double t = 0.0;
    EXPECT_TRUE(IntersectLinePlane(P3(0, 0, 0), P3(0, 2, 0), P3(0, 3, 0), P3(0, 1, 0), 1e-6, t, nullptr));
    EXPECT_DOUBLE_EQ(t, 1.5);
}

}  // namespace
