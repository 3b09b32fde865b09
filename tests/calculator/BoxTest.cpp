/*
 * Pins the box's bounds arithmetic on small literal boxes: growth from empty, overlap, union and
 * enlarging. The tests are independent of each other. Bounds are compared exactly, since each
 * expected value is a coordinate or a sum that a double holds without rounding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Box.h"

namespace {

using B2 = Box<double, 2>;
using P2 = Point<double, 2>;

// An empty box has min above max, so the first point replaces both bounds on each axis; a later
// point only moves a bound outwards, as x = 0 lowers min x from 1.
TEST(BoxTest, EmptyBoxThenOnePointHoldsThePoint) {
    Box<double, 3> box;
    EXPECT_EQ(box.min[0], 1e15);
    EXPECT_EQ(box.max[2], -1e15);
    box.AddPoint(Point<double, 3>(1, -2, 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box.min[i], box.max[i]);
    EXPECT_EQ(box.min[1], -2.0);
    box.AddPoint(Point<double, 3>(0, 5, 3));
    EXPECT_EQ(box.min[0], 0.0);
    EXPECT_EQ(box.max[1], 5.0);
}

TEST(BoxTest, OverlapTable) {
    struct Row {
        B2 a, b;
        bool overlap;
    };
    const std::vector<Row> rows = {
        {B2(P2(0, 0), P2(1, 1)), B2(P2(1, 0), P2(2, 1)), true},       // share a face
        {B2(P2(0, 0), P2(1, 1)), B2(P2(1, 1), P2(2, 2)), true},       // share a corner
        {B2(P2(0, 0), P2(1, 1)), B2(P2(1.01, 0), P2(2, 1)), false},   // apart in x
        {B2(P2(0, 0), P2(1, 1)), B2(P2(0, -2), P2(1, -0.5)), false},  // apart in y
        {B2(P2(0, 0), P2(4, 4)), B2(P2(1, 1), P2(2, 2)), true},       // contained
    };
    // Overlap must not depend on which box is asked, so each pair is tried both ways.
    for (const Row& row : rows) {
        EXPECT_EQ(row.a.Overlaps(row.b), row.overlap);
        EXPECT_EQ(row.b.Overlaps(row.a), row.overlap);
    }
}

TEST(BoxTest, UnionAndEnlarge) {
    B2 box(P2(0, 0), P2(1, 1));
    // A box made from one point has min equal to max, so the union takes x = -1 from it and keeps
    // y = 1 from the first box.
    const B2 joined = Union(box, B2(P2(-1, 0.5)));
    EXPECT_EQ(joined.min[0], -1.0);
    EXPECT_EQ(joined.max[1], 1.0);
    box.Enlarge(0.5);
    EXPECT_EQ(box.min[1], -0.5);
    EXPECT_EQ(box.max[0], 1.5);
}

}  // namespace
