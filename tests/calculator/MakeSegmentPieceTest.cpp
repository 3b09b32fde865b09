/*
 * Checks how a segment turns into a hyperbolic piece over its axial range, first with
 * hand-computed numbers, then by comparing a skew segment's points with the piece about a tilted
 * axis. Swapping the end points must not change the piece.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MakeSegmentPiece.h"

namespace {

using P3 = Point<double, 3>;
const P3 kOrigin(0, 0, 0), kZ(0, 0, 1);

TEST(MakeSegmentPieceTest, WorkedNumbersTable) {
    struct Row {
        const char* what;
        P3 p1, p2;
        HyperbolicPiece expected;  // t0, t1, d, x0, k
    };
    // The squared radius at t is d^2 + (k (t - x0))^2. Through the axis, x = -3 + 2 (z - 1) is 0
    // at z = 2.5, which gives d = 0, x0 = 2.5 and slope k = 2. A flat piece has k = 0 and x0 in
    // the middle of its range.
    const std::vector<Row> rows = {
        {"parallel to the axis: flat", {1, 0, 0}, {1, 0, 4}, {0, 4, 1, 2, 0}},
        {"across the axis in z = 3: flat, farther end", {2, 0, 3}, {0, 5, 3}, {3, 3, 5, 3, 0}},
        {"farther end first", {0, -5, 3}, {2, 0, 3}, {3, 3, 5, 3, 0}},
        {"regular", {1, -1, 0}, {1, 1, 2}, {0, 2, 1, 1, 1}},
        {"regular, reversed", {1, 1, 2}, {1, -1, 0}, {0, 2, 1, 1, 1}},
        {"through the axis", {-3, 0, 1}, {3, 0, 4}, {1, 4, 0, 2.5, 2}},
    };
    for (const Row& row : rows) {
        const HyperbolicPiece piece = MakeSegmentPiece(row.p1, row.p2, kOrigin, kZ, 1e-6);
        EXPECT_NEAR(piece.t0, row.expected.t0, 1e-14) << row.what;
        EXPECT_NEAR(piece.t1, row.expected.t1, 1e-14) << row.what;
        EXPECT_NEAR(piece.d, row.expected.d, 1e-14) << row.what;
        EXPECT_NEAR(piece.x0, row.expected.x0, 1e-14) << row.what;
        EXPECT_NEAR(piece.k, row.expected.k, 1e-14) << row.what;
    }
}

TEST(MakeSegmentPieceTest, RegularPieceIsTheSquaredDistanceAlongTheSegment) {
    // A skew segment against a tilted axis; every point of the segment must be reproduced.
    const P3 origin(0.5, -1, 2);
    const P3 direction = Normalized(P3(1, 2, 2));
    const P3 p1(3, 1, -2), p2(-1, 4, 6);
    const HyperbolicPiece piece = MakeSegmentPiece(p1, p2, origin, direction, 1e-6);
    ASSERT_GT(piece.k, 0.0);
    EXPECT_LE(piece.t0, piece.t1);
    for (int i = 0; i <= 10; ++i) {
        const P3 p = p1 + (i / 10.0) * (p2 - p1);
        const double x = Dot(p - origin, direction);
        const double actual = SquaredLength(p - (origin + direction * x));
        // The bound grows with the squared distance, so far points are allowed the larger rounding
        // error they bring.
        EXPECT_NEAR(piece.RadiusSquaredAt(x), actual, 1e-10 * (1.0 + actual));
        EXPECT_GE(x, piece.t0 - 1e-12);
        EXPECT_LE(x, piece.t1 + 1e-12);
    }
}

}  // namespace
