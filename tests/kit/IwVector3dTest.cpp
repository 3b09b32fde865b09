// The vector operations the curve code relies on: unit vectors, counter-clockwise
// angles about a normal and rotation about a line.
#include "IwVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(IwVector3d, UnitizeScalesToLengthOneAndRefusesZero) {
    IwVector3d v(3, 0, 4);
    ASSERT_EQ(v.Unitize(), IW_SUCCESS);
    EXPECT_DOUBLE_EQ(v.x(), 0.6);
    EXPECT_DOUBLE_EQ(v.z(), 0.8);
    IwVector3d zero(0, 0, 0);
    EXPECT_NE(zero.Unitize(), IW_SUCCESS);
    EXPECT_EQ(zero, IwVector3d(0, 0, 0));
    // The square of 1e-200 would be 1e-400, below the smallest double, so the computed length is
    // zero and the vector is refused like the zero vector.
    IwVector3d tiny(1e-200, 0, 0);
    EXPECT_NE(tiny.Unitize(), IW_SUCCESS) << "its square underflows";
}

TEST(IwVector3d, CounterClockwiseAngleAboutANormal) {
    struct Row {
        IwVector3d normal, from, to;
        double angle;
    };
    // Turning the normal over changes a quarter turn into three quarters. In the sixth row the
    // parts along the normal drop out, leaving (1, 0, 0) and (0, 3, 0). In the last one the cosine
    // is -1/2 and the cross product is (1, 1, 1), along the normal, hence 120 degrees.
    const std::vector<Row> rows = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, kPi / 2},
        {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, kPi},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, 3 * kPi / 2},
        {{0, 0, 1}, {1, 0, 0}, {2, 0, 0}, 0.0},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 3 * kPi / 2},
        {{0, 0, 5}, {1, 0, 7}, {0, 3, -2}, kPi / 2},  // projected into the plane first
        {{1, 1, 1}, {1, -1, 0}, {0, 1, -1}, 2 * kPi / 3},
    };
    for (const Row& r : rows) {
        double angle = -1;
        ASSERT_EQ(r.normal.CCWAngleBetween(r.from, r.to, angle), IW_SUCCESS);
        EXPECT_NEAR(angle, r.angle, 1e-12);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 2 * kPi);
    }
    double angle = 0;
    EXPECT_NE(IwVector3d(0, 0, 0).CCWAngleBetween({1, 0, 0}, {0, 1, 0}, angle), IW_SUCCESS);
    // A vector parallel to the normal projects to zero and leaves no direction to measure from.
    EXPECT_NE(IwVector3d(0, 0, 1).CCWAngleBetween({0, 0, 2}, {0, 1, 0}, angle), IW_SUCCESS) << "along the normal";
}

TEST(IwVector3d, RotationAboutALineIsCounterClockwise) {
    // Relative to the line the point is (1, 0, 5). A quarter turn makes that (0, 1, 5), and adding
    // (1, 1, 0) back gives (1, 2, 5). The axis direction need not have unit length.
    const IwVector3d p = IwVector3d(2, 1, 5).RotatePtAboutLine({1, 1, 0}, {0, 0, 3}, kPi / 2);
    EXPECT_NEAR(p.x(), 1, 1e-15);
    EXPECT_NEAR(p.y(), 2, 1e-15);
    EXPECT_NEAR(p.z(), 5, 1e-15);
}

}  // namespace
