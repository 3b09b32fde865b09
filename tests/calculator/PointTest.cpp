/*
 * Checks the small fixed-size vector type and its free functions with values that are mostly small
 * integers, so that exact comparison is possible. It also pins down what zero vectors and NaN
 * components give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Point.h"

namespace {

using P3 = Point<double, 3>;

TEST(PointTest, ConstructsFromOneValueOrComponents) {
    const P3 filled(2.5);
    EXPECT_EQ(filled[0], 2.5);
    EXPECT_EQ(filled[2], 2.5);
    const Point<int, 3> indices(4, 5, 6);
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(indices[1], 5);
    EXPECT_EQ(indices[2], 6);
    const Point<double, 1> one(7.0);
    EXPECT_EQ(one[0], 7.0);
}

TEST(PointTest, VectorAlgebraTable) {
    struct Row {
        P3 a, b;
        double dot;
        P3 cross;
    };
    const std::vector<Row> rows = {
        {{1, 0, 0}, {0, 1, 0}, 0.0, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, 0.0, {1, 0, 0}},
        {{1, 2, 3}, {4, 5, 6}, 32.0, {-3, 6, -3}},
        {{2, 0, 0}, {3, 0, 0}, 6.0, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Dot(row.a, row.b), row.dot);
        const P3 c = Cross(row.a, row.b);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i], row.cross[i]);
    }
    // In two dimensions the cross product is a single number: 1 * 4 - 2 * 3 = -2.
    EXPECT_EQ(Cross(Point<double, 2>(1, 2), Point<double, 2>(3, 4)), -2.0);
}

TEST(PointTest, ArithmeticAndLengths) {
    const P3 a(1, 2, 3), b(4, 6, 3);
    const P3 sum = a + b, difference = b - a, scaled = 2.0 * a, negated = -a;
    EXPECT_EQ(sum[1], 8.0);
    EXPECT_EQ(difference[0], 3.0);
    EXPECT_EQ(scaled[2], 6.0);
    EXPECT_EQ((a * 2.0)[2], 6.0);
    EXPECT_EQ(negated[1], -2.0);
    // The difference is (3, 4, 0), so the sum of squares is 9 + 16 = 25, with no root taken.
    EXPECT_EQ(SquaredDistance(a, b), 25.0);
    EXPECT_EQ(SquaredLength(P3(3, 4, 0)), 25.0);
    const P3 unit = Normalized(P3(0, 3, 4));
    // 0.6 and 0.8 have no exact binary form, so a few units in the last place are allowed.
    EXPECT_DOUBLE_EQ(unit[1], 0.6);
    EXPECT_DOUBLE_EQ(unit[2], 0.8);
    EXPECT_EQ(Distance(Point<double, 1>(-2.0), Point<double, 1>(1.5)), 3.5);
}

TEST(PointTest, NormalizedZeroVectorIsNotFinite) {
    const P3 n = Normalized(P3(0, 0, 0));
    // The length is 0, so normalising yields no usable direction; callers must rule out zero
    // vectors themselves.
    EXPECT_FALSE(std::isfinite(n[0]));
}

TEST(PointTest, ComponentMinMaxNeverTakeNaN) {
    const P3 a(1, 5, 3), b(2, 4, NAN);
    const P3 lo = ComponentMin(a, b), hi = ComponentMax(a, b);
    EXPECT_EQ(lo[0], 1.0);
    EXPECT_EQ(lo[1], 4.0);
    // The NaN is in b here; the other component, 3, must win in both the minimum and the maximum.
    EXPECT_EQ(lo[2], 3.0);
    EXPECT_EQ(hi[0], 2.0);
    EXPECT_EQ(hi[1], 5.0);
    EXPECT_EQ(hi[2], 3.0);
}

}  // namespace
